// Build-time tool: packs files into a zip archive that is the same byte for byte on every
// build (fixed entry times, no extra fields, the order given), so the program's resource
// table does not change when nothing in the packed files did.
//
//   folvane-zip OUTPUT.zip FILE...
//
// Each file is stored under its own name without folders.
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool AddEntry(zipFile archive, const std::string& path) {
    std::string content;
    if (!ReadFile(path, content)) {
        std::cerr << "folvane-zip: cannot read " << path << "\n";
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;  // the earliest time a zip entry can carry
    info.tmz_date.tm_mday = 1;
    const std::string name = BaseName(path);
    if (zipOpenNewFileInZip(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_BEST_COMPRESSION) != ZIP_OK)
        return false;
    const bool written =
        zipWriteInFileInZip(archive, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    return zipCloseFileInZip(archive) == ZIP_OK && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: folvane-zip OUTPUT.zip FILE...\n";
        return 2;
    }
    const std::string target = argv[1];
    const std::string temp = target + ".tmp";
    zipFile archive = zipOpen(temp.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        std::cerr << "folvane-zip: cannot create " << temp << "\n";
        return 1;
    }
    bool ok = true;
    for (int i = 2; i < argc && ok; ++i) ok = AddEntry(archive, argv[i]);
    ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        std::cerr << "folvane-zip: cannot write " << target << "\n";
        return 1;
    }
    return 0;
}
