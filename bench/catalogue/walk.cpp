// bench-catalogue-walk DIR: the floor for a listing, a bare single-threaded readdir walk that
// counts the regular files of a tree (folders known from d_type, no stat, no matching).

#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-catalogue-walk DIR\n");
        return 2;
    }
    std::vector<std::string> pending{argv[1]};
    long files = 0, folders = 0;
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        ++folders;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (entry->d_type == DT_DIR)
                pending.push_back(folder + '/' + name);
            else if (entry->d_type == DT_REG)
                ++files;
        }
        closedir(dir);
    }
    std::printf("%ld files in %ld folders\n", files, folders);
    return 0;
}
