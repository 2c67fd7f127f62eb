// qarv-ini: reads or writes one key of a settings file with the program's own
// profile code, for scripts.
//   qarv-ini FILE SECTION KEY          prints the value
//   qarv-ini FILE SECTION KEY VALUE    writes it (the file is replaced atomically)
// Exit status: 0 done (an empty value prints an empty line), 1 the write
// failed, 2 wrong arguments, 3 the file cannot be read, 4 the file holds no
// such key; each failure says why on stderr.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/profile.h"

namespace {
constexpr int kWriteFailed = 1, kUsage = 2, kNoFile = 3, kNoKey = 4;

int Fail(int status, const std::string& why) {
    std::fprintf(stderr, "qarv-ini: %s\n", why.c_str());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return Fail(kUsage, "usage: qarv-ini FILE SECTION KEY [VALUE]");
    const std::string path = argv[1], section = argv[2], key = argv[3];
    std::string error;
    if (argc == 4) {
        const std::optional<std::string> text = plat::ReadBoundedFile(path, plat::kProfileMaxBytes, &error);
        if (!text) return Fail(kNoFile, "cannot read " + path + ": " + error);
        plat::IniDocument doc;
        doc.Parse(*text);
        const std::optional<std::string> value = doc.Get(section, key);
        if (!value) return Fail(kNoKey, path + " has no key \"" + key + "\" in [" + section + "]");
        std::printf("%s\n", value->c_str());
        return 0;
    }
    // Within the batch the write only changes the document; the batch's end
    // saves it, or says why it could not.
    plat::ProfileBeginBatch(path);
    plat::ProfileWriteString(section, key, argv[4], path);
    if (!plat::ProfileEndBatch(&error)) return Fail(kWriteFailed, "cannot write " + path + ": " + error);
    return 0;
}
