// bench-catalogue-make-tree DIR [FILES] [FOLDERS]: fills DIR with a browsing benchmark's tree:
// FOLDERS folders (default 2,000) in two levels holding FILES empty files in all (default
// 100,000), two in five with a default media extension, some of them in upper case.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kMedia[] = {"wav",  "aif", "aiff", "aifc", "mp2", "mpa", "mpe",
                              "mpeg", "mpg", "m1v",  "mp3",  "m3u", "au",  "snd",
                              "avi",  "mov", "qt",   "mid",  "rmi", "midi"};
const char* const kOther[] = {"txt", "jpg", "png", "nfo", "cue", "flac", "ogg", "log", "m4a"};
const char* const kWords[] = {"Intro", "Theme", "live", "Remix", "demo", "Take", "Mix", "b-side"};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

bool makeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-catalogue-make-tree DIR [FILES] [FOLDERS]\n");
        return 2;
    }
    const std::string root = argv[1];
    const long files = argc > 2 ? std::atol(argv[2]) : 100000;
    const long folders = argc > 3 ? std::atol(argv[3]) : 2000;
    if (!makeFolder(root) || files < 0 || folders < 2) {
        std::perror(root.c_str());
        return 1;
    }
    // Two levels: top folders, each holding as many sub-folders as fit in the total.
    const long top = 40 < folders ? 40 : folders / 2;
    std::vector<std::string> paths(static_cast<size_t>(folders));
    long made = 0;
    for (long t = 0; t < top && made < folders; ++t) {
        const std::string topPath = root + "/Artist " + std::to_string(t);
        if (!makeFolder(topPath)) return 1;
        paths[made++] = topPath;
        const long perTop = (folders - top) / top + (t < (folders - top) % top ? 1 : 0);
        for (long s = 0; s < perTop && made < folders; ++s) {
            const std::string sub = topPath + "/Album " + std::to_string(s);
            if (!makeFolder(sub)) return 1;
            paths[made++] = sub;
        }
    }
    unsigned state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
    long media = 0;
    for (long i = 0; i < files; ++i) {
        const bool isMedia = i % 5 < 2;
        std::string ext = isMedia ? kMedia[next() % 20] : kOther[next() % 9];
        if (next() % 10 == 0) ext = upper(ext);
        media += isMedia;
        const std::string name = std::to_string(next() % 100) + " " + kWords[next() % 8] + " " +
                                 std::to_string(i) + "." + ext;
        const std::string path = paths[i % made] + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            return 1;
        }
        close(fd);
    }
    std::printf("%ld files (%ld media) in %ld folders under %s\n", files, media, made,
                root.c_str());
    return 0;
}
