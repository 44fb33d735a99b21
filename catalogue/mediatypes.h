#pragma once
// Which files Zarvi looks for and how a listed file is labelled: the accepted extensions built
// from the type-group settings, the icon key of a file, the image/media split and the filters
// of the open-file dialog.

#include <QString>
#include <QStringList>
#include <QVector>

namespace zarvi::catalogue {

// The accepted extensions, in group order, from section "Options": one boolean key per type
// group, then the space-separated entries of "OtherTypes" when "Other" is on. Entries keep the
// case they were typed in and may hold the wildcards "*" and "?". An entry that repeats an
// extension of one of today's groups that is on is left out (a repeat of one of the first
// groups' stays, and lists its files twice).
QStringList GetExtensions();

// The extensions accepted when no type-group setting is stored (the sound and video types:
// the twenty of the first groups, then today's), in list order.
QStringList defaultExtensions();

// Splits an "OtherTypes" value: trimmed of spaces at both ends, then cut at every single
// space, so two adjacent spaces give an empty entry.
QStringList splitOtherTypes(const QString& otherTypes);

// The icon key of a listed file by the ending of its whole path, case ignored
// ("filewav", "fileaif", "filemov", "filemid", "fileavi", "fileau", "filempg", "fileimage",
// "filelossless", "fileaac", "filewebvideo", "filepicture", "file").
QString FileIconKey(const QString& path);

// True when the last three characters of the path name a still-image type
// (bmp dib gif jpg ico cur emf wmf), or its extension is one of "MorePictures" (png webp tif
// tiff tga xpm svg); ".jpeg" is a media file.
bool IsImageFile(const QString& path);

struct OpenFilter {
    QString description;
    QString pattern;
};

// The open-file dialog's filters in their order; the first is built from `extensionList`.
QVector<OpenFilter> openFilters(const QStringList& extensionList);

} // namespace zarvi::catalogue
