#pragma once
// The features that bring their own commands and dialogs to the main window. Each one is a
// free function, in its own app/form1_<feature>.cpp, that registers its commands with
// form.commands(), reads and follows form.context(), and calls the window's public
// procedures; Form1's constructor calls each once, before unregistered commands are switched
// off. Adding a feature is one declaration here and one call in installFeatures (form1.cpp).

namespace zarvi {

class Form1;

} // namespace zarvi
