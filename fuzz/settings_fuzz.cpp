// libFuzzer entry: any bytes go through the settings parser. A document it accepts must come
// back from its own text form with every entry (a section without entries is not written),
// and every entry must be found by its name in any ASCII letter case, also after every other
// entry was removed and put back.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/settings/ini_document.h"

using zarvi::settings::IniDocument;

namespace {

// The name with the case of its ASCII letters swapped: it must still find the entry.
QString swapAsciiCase(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x80 && c.isLetter()) c = c.isUpper() ? c.toLower() : c.toUpper();
    return name;
}

// The sections that hold entries: what the text form keeps.
std::vector<IniDocument::Section> filled(const IniDocument& document) {
    std::vector<IniDocument::Section> out;
    for (const auto& section : document.sections())
        if (!section.entries.empty()) out.push_back(section);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto document = IniDocument::parse(text);
    if (!document) return 0;
    for (const auto& section : document->sections())
        for (const auto& entry : section.entries) {
            const QString* value =
                document->value(swapAsciiCase(section.name), swapAsciiCase(entry.key));
            FUZZ_CHECK(value && *value == entry.value);
        }
    const auto again = IniDocument::parse(document->serialize());
    FUZZ_CHECK(again && filled(*again) == filled(*document));

    // Removals shift what follows; the lookups must follow them.
    IniDocument edited = *document;
    for (const auto& section : document->sections())
        for (std::size_t i = 0; i < section.entries.size(); i += 2)
            FUZZ_CHECK(edited.remove(swapAsciiCase(section.name), section.entries[i].key));
    for (const auto& section : document->sections())
        for (std::size_t i = 0; i < section.entries.size(); ++i) {
            const QString* value = edited.value(section.name, section.entries[i].key);
            FUZZ_CHECK(i % 2 == 0 ? !value : value && *value == section.entries[i].value);
        }
    for (const auto& section : document->sections())
        for (std::size_t i = 0; i < section.entries.size(); i += 2)
            edited.setValue(section.name, section.entries[i].key, section.entries[i].value);
    for (const auto& section : document->sections())
        for (const auto& entry : section.entries) {
            const QString* value = edited.value(swapAsciiCase(section.name), entry.key);
            FUZZ_CHECK(value && *value == entry.value);
        }
    const auto reread = IniDocument::parse(edited.serialize());
    FUZZ_CHECK(reread && filled(*reread) == filled(edited));
    return 0;
}
