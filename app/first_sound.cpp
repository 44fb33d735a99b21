#include "app/first_sound.h"

#include <QStringList>

#include "app/quotedpath.h"
#include "catalogue/folderscan.h"
#include "catalogue/mediatypes.h"
#include "catalogue/pathlist.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include <sys/stat.h>

namespace zarvi {
namespace {

bool listed(const QString& path, const QStringList& extensions) {
    for (const QString& extension : extensions)
        if (path.endsWith(u'.' + extension, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

bool prepareFirstSound(const QString& line) {
    const QString path = withoutQuotes(line);
    // Only a plain local path: a location or a URI takes the window's own way in.
    if (path.isEmpty() || !path.startsWith(u'/') || !shell::localPathFromText(path)) return false;
    struct stat st {};
    if (::stat(shell::encodeLocalName(path).constData(), &st) != 0) return false;
    // Read here, on the UI thread, as the window reads them when it starts.
    const QStringList extensions = catalogue::GetExtensions();
    const bool recursive = settings::readBool("Options", "SubDir", true);
    const bool playsAtOnce = settings::readBool("Options", "AutoPlay", true) &&
                             !settings::readBool("Options", "Loop", false);
    if (S_ISREG(st.st_mode)) {
        if (!listed(path, extensions) || catalogue::IsImageFile(path)) return false;
        mci::prepareFirstOpen([path] { return path; });
        return playsAtOnce;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    // The first file of the folder's listing, when that is sure without walking the tree.
    mci::prepareFirstOpen([path, extensions, recursive] {
        if (recursive && !catalogue::subFolders(path).isEmpty()) return QString();
        const catalogue::PathList files = catalogue::scanFolder(path, extensions, false);
        return files.isEmpty() || catalogue::IsImageFile(files.first()) ? QString() : files.first();
    });
    return playsAtOnce;
}

} // namespace zarvi
