// bw_mime_package XML-OUT [TEMPLATE OUT]...
//
// Writes the system-wide shared MIME info package of the Debian package, and the files
// that name its types, from the tables of the per-user file-type registration, so that
// both describe the level-set types alike. The MIME package is the very file the
// registration writes: it is made in a scratch folder and copied. In each template,
// "{MIME_TYPES}" becomes the MIME types of the eight types each followed by ";" (as a
// desktop entry lists them), and "{MEDIATYPES}" one <mediatype> element per type.
#include "platform/FileAssociations.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "bw_mime_package: %s\n", message.c_str());
    return 1;
}

// A private scratch folder under the temporary folder; empty on failure.
std::string MakeScratchFolder() {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error) base = "/tmp";
    std::string pattern = base + "/bw_mime_package.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Replaces every occurrence; the count of replacements made.
int ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    int count = 0;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
        ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: bw_mime_package XML-OUT [TEMPLATE OUT]...\n");
        return 2;
    }
    const std::string xmlOut = argv[1];

    const std::string scratch = MakeScratchFolder();
    if (scratch.empty()) return Fail("cannot make a scratch folder");
    const bw::DesktopFolders folders {scratch + "/data", scratch + "/config"};
    std::string xml;
    const bool made = bw::RegisterProgramType("/usr/bin/boxwright", folders) &&
                      bw::ReadFileBytes(bw::MimePackagePath(folders), xml);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!made) return Fail("the registration wrote no MIME package");
    if (!bw::WriteFileBytes(xmlOut, xml)) return Fail("cannot write " + xmlOut);

    std::string mimeTypes, mediaTypes;
    for (const bw::AssociatedFileType& type : bw::AssociatedFileTypes()) {
        mimeTypes += std::string(type.mimeType) + ";";
        mediaTypes += "    <mediatype>" + std::string(type.mimeType) + "</mediatype>\n";
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string templatePath = argv[i], out = argv[i + 1];
        std::string text;
        if (!bw::ReadFileBytes(templatePath, text)) return Fail("cannot read " + templatePath);
        const int replaced =
            ReplaceAll(text, "{MIME_TYPES}", mimeTypes) + ReplaceAll(text, "{MEDIATYPES}", mediaTypes);
        if (replaced == 0) return Fail(templatePath + " names no file types");
        if (!bw::WriteFileBytes(out, text)) return Fail("cannot write " + out);
    }
    return 0;
}
