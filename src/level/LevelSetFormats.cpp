#include "level/LevelSetFormats.h"

#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"

#include "platform/Files.h"
#include "platform/LineStream.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

namespace bw {

const char* LoadResultMessageKey(int result) {
    switch (result) {
    case LoadOk: return "";
    case LoadIOError: return "frmMain_sIOError";
    case LoadTooNew: return "frmMain_sTooNewError";
    default: return "frmMain_sNotValidError";
    }
}

const char* FormatTypeKey(LevelSetFormat format) {
    static constexpr const char* kKeys[FormatCount] = {
        "frmMain_sFileTypeSLS", "frmMain_sFileTypeVS1", "frmMain_sFileTypeVS2",
        "frmMain_sFileTypeRDF", "frmMain_sFileTypeLP0", "frmMain_sFileTypeTXT",
        "frmMain_sFileTypeMCI", "frmMain_sFileTypeXML", "frmMain_sFileTypeSXP",
        "frmMain_sFileTypeBLU", "frmMain_sFileTypeHTM", "",
        "frmMain_sFileTypeICO", "frmMain_sFileTypeSLC", "frmMain_sFileTypeALL",
    };
    return format < FormatCount ? kKeys[format] : "";
}

const std::vector<FileFilter>& OpenDialogFilters() {
    static const std::vector<FileFilter> filters = {
        {"frmMain_sFileTypeSLS", " (*.sls)|*.SLS|", FormatSLS},
        {"frmMain_sFileTypeVS1", " (*.pak)|*.PAK|", FormatVS1},
        {"frmMain_sFileTypeVS2", " (*.pak)|*.PAK|", FormatVS2},
        {"frmMain_sFileTypeRDF", " (*.rdf)|*.RDF|", FormatRDF},
        {"frmMain_sFileTypeLP0", " (*.lp0)|*.LP0|", FormatLP0},
        {"frmMain_sFileTypeTXT", " (*.txt;*.xsb;screen.*;*.skm;*.scb)|*.TXT;*.XSB;SCREEN.*;*.SKM;*.SCB|",
         FormatTXT},
        {"frmMain_sFileTypeMCI", " (*.plv)|*.PLV|", FormatMCI},
        {"frmMain_sFileTypeXML", " (*.xml)|*.XML|", FormatXML},
        {"frmMain_sFileTypeSXP", " (*.sxl)|*.SXL|", FormatSXP},
        {"frmMain_sFileTypeBLU", " (*.dat)|*.DAT|", FormatBLU},
        {"frmMain_sFileTypeHTM", " (*.htm;*.html)|*.HTM;*.HTML|", FormatHTM},
        {"frmMain_sFileTypeICO", " (*.ico)|*.ICO|", FormatICO},
        {"frmMain_sFileTypeSLC", " (*.slc)|*.SLC|", FormatSLC},
        {"frmMain_sFileTypeALL", " (*.*)|*.*", FormatALL},
    };
    return filters;
}

const std::vector<FileFilter>& SaveDialogFilters() {
    static const std::vector<FileFilter> filters = {
        {"frmMain_sFileTypeTXT", " (*.txt;*.xsb)|*.TXT;*.XSB|", FormatTXT},
        {"frmMain_sFileTypeLP0", " (*.lp0)|*.LP0|", FormatLP0},
        {"frmMain_sFileTypeUSF", " (*.plv)|*.PLV|", FormatPLV},
        {"frmMain_sFileTypeSLC", " (*.slc)|*.SLC", FormatSLC},
    };
    return filters;
}

LevelSetFormat OpenFilterFormat(int filterIndex) {
    const auto& filters = OpenDialogFilters();
    if (filterIndex < 1 || filterIndex > int(filters.size())) return FormatALL;
    return filters[std::size_t(filterIndex - 1)].format;
}

LevelSetFormat SaveFilterFormat(int filterIndex) {
    const auto& filters = SaveDialogFilters();
    if (filterIndex < 1 || filterIndex > int(filters.size())) return FormatTXT;
    return filters[std::size_t(filterIndex - 1)].format;
}

namespace {

using BytesReader = LoadResult (*)(LevelSet&, std::string_view, const std::string&);

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file opened once for all the readers that detection tries on it: its bytes are read
// from the file only once, as far as a reader asks for them, and shared by the readers
// after it. The plain-text reader takes the bytes read so far and then streams the rest.
class SharedFile {
public:
    explicit SharedFile(const std::string& path) : file_(OpenRegularFile(path)) {}

    bool IsOpen() const { return file_ != nullptr; }

    // The first n bytes, or all of a shorter file; false when the file cannot be read.
    bool Prefix(std::size_t n, std::string_view& bytes) {
        try {
            char chunk[64 * 1024];
            while (bytes_.size() < n && !atEnd_ && !failed_) {
                const std::size_t want = std::min(sizeof chunk, n - bytes_.size());
                const std::size_t got = std::fread(chunk, 1, want, file_.get());
                bytes_.append(chunk, got);
                if (got < want) {
                    if (std::ferror(file_.get())) failed_ = true;
                    else atEnd_ = true;
                }
            }
        } catch (const std::bad_alloc&) {
            failed_ = true;  // too large to hold counts as unreadable, as for each reader
        }
        bytes = std::string_view(bytes_).substr(0, std::min(n, bytes_.size()));
        return !failed_;
    }
    bool All(std::string_view& bytes) { return Prefix(std::size_t(-1), bytes); }

    // The lines from the start of the file. Prefix and All must not be called afterwards.
    LineStream Lines(std::size_t maxLength) {
        return LineStream(
            [this, handed = std::size_t(0)](char* buffer, std::size_t capacity,
                                            std::size_t& got) mutable {
                got = 0;
                if (failed_) return false;
                if (handed < bytes_.size()) {
                    got = std::min(capacity, bytes_.size() - handed);
                    std::copy_n(bytes_.data() + handed, got, buffer);
                    handed += got;
                    if (handed == bytes_.size()) {
                        std::string().swap(bytes_);  // handed on; the stream holds its own
                        handed = 0;
                    }
                    return true;
                }
                if (atEnd_) return true;
                got = std::fread(buffer, 1, capacity, file_.get());
                if (got == 0 && std::ferror(file_.get())) failed_ = true;
                return !failed_;
            },
            maxLength);
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string bytes_;
    bool atEnd_ = false;
    bool failed_ = false;
};

// A reader run on a set of its own, kept only when it succeeds, so a reader that gives
// up half-way leaves nothing behind for the next one.
template <typename Read>
LoadResult TryReader(LevelSet& set, Read read) {
    LevelSet fresh;
    LoadResult result = read(fresh);
    // Some layouts may declare zero levels; a set without levels cannot be played, and
    // "no level was read" is what result 2 says.
    if (result == LoadOk && fresh.GetCount() == 0) result = LoadNotValid;
    if (result == LoadOk) set = std::move(fresh);
    return result;
}

// The byte layout first, then the text layout; one read of the file for both.
LoadResult LoadPlvFile(LevelSet& set, const std::string& fileName) {
    SharedFile file(fileName);
    if (!file.IsOpen()) return LoadIOError;
    std::string_view prefix;
    if (file.Prefix(PlvByteLayoutUsefulBytes(), prefix) &&
        TryReader(set, [&](LevelSet& s) { return ParsePlvByteLayout(s, prefix); }) == LoadOk)
        return LoadOk;
    LineStream lines = file.Lines(MaxSetLineLength);
    return TryReader(set, [&](LevelSet& s) { return ReadTextLevelSet(s, lines, fileName); });
}

// The chain of readers for a file whose name says nothing, each on the same bytes.
LoadResult LoadByChain(LevelSet& set, const std::string& fileName) {
    static constexpr BytesReader kChain[] = {
        ParseLevelPack,
        [](LevelSet& s, std::string_view b, const std::string&) { return ParseSlsFile(s, b); },
        ParseVs1Pack,
        ParseVs2Pack,
        [](LevelSet& s, std::string_view b, const std::string&) { return ParsePlvByteLayout(s, b); },
        ParseXmlLevelSet,
        [](LevelSet& s, std::string_view b, const std::string&) { return ParseDatFile(s, b); },
        ParseIconFile,
        ParseSxlFile,
    };
    SharedFile file(fileName);
    std::string_view bytes;
    // What cannot be opened or read fails every reader of the chain.
    if (!file.IsOpen() || !file.All(bytes)) return LoadNotValid;
    for (BytesReader reader : kChain)
        if (TryReader(set, [&](LevelSet& s) { return reader(s, bytes, fileName); }) == LoadOk)
            return LoadOk;
    return LoadNotValid;
}

LoadResult DetectAndLoad(LevelSet& set, const std::string& fileName) {
    std::optional<LevelSetFormat> tentative;
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos) {
        const std::string ext = Lower(fileName.substr(dot));
        if (ext == ".txt" || ext == ".xsb" || ext == ".skm" || ext == ".scb") tentative = FormatTXT;
        else if (ext == ".rdf") tentative = FormatRDF;
        else if (ext == ".htm" || ext == ".html") tentative = FormatHTM;
        if (std::all_of(ext.begin() + 1, ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
            tentative = FormatTXT;
        if (ext == ".plv") return LoadPlvFile(set, fileName);
    }
    if (tentative) return LoadLevelSet(set, fileName, *tentative);
    return LoadByChain(set, fileName);
}

}  // namespace

namespace {
LoadResult LoadByCode(LevelSet& set, const std::string& fileName, LevelSetFormat format) {
    switch (format) {
    case FormatSLS: return LoadSlsFile(set, fileName);
    case FormatVS1: return LoadVs1Pack(set, fileName);
    case FormatVS2: return LoadVs2Pack(set, fileName);
    case FormatRDF: return LoadRdfFile(set, fileName);
    case FormatLP0: return LoadLevelPack(set, fileName);
    case FormatTXT: return LoadTextLevelSet(set, fileName);
    case FormatMCI: return LoadPlvByteLayout(set, fileName);
    case FormatXML: return LoadXmlLevelSet(set, fileName);
    case FormatSXP: return LoadSxlFile(set, fileName);
    case FormatBLU: return LoadDatFile(set, fileName);
    case FormatHTM: return LoadHtmlPage(set, fileName);
    case FormatPLV: return LoadTextLevelSet(set, fileName);
    case FormatICO: return LoadIconFile(set, fileName);
    case FormatSLC: return LoadXmlLevelSet(set, fileName);
    case FormatALL: return DetectAndLoad(set, fileName);
    default: return LoadNotValid;
    }
}
}  // namespace

LoadResult LoadLevelSet(LevelSet& set, const std::string& fileName, LevelSetFormat format) {
    const LoadResult result = LoadByCode(set, fileName, format);
    return (result == LoadOk && set.GetCount() == 0) ? LoadNotValid : result;
}

bool HasWriter(LevelSetFormat format) {
    return format == FormatLP0 || format == FormatTXT || format == FormatPLV || format == FormatSLC;
}

bool SaveLevelSet(const LevelSet& set, const std::string& fileName, LevelSetFormat format) {
    switch (format) {
    case FormatLP0: return SaveLevelPack(set, fileName);
    case FormatTXT: return SaveTextLevelSet(set, fileName);
    case FormatPLV: return SavePlvLevelSet(set, fileName);
    case FormatSLC: return SaveSlcLevelSet(set, fileName);
    default: return false;
    }
}

LoadResult OpenLevelSetFile(std::unique_ptr<LevelSet>& current, const std::string& fileName,
                            LevelSetFormat format) {
    auto fresh = std::make_unique<LevelSet>();
    const LoadResult result = LoadLevelSet(*fresh, fileName, format);
    if (result == LoadOk) current = std::move(fresh);
    return result;
}

LoadResult OpenLevelSetFiles(std::unique_ptr<LevelSet>& current,
                             std::vector<std::string> fileNames) {
    std::sort(fileNames.begin(), fileNames.end());
    auto target = std::make_unique<LevelSet>();
    for (const std::string& fileName : fileNames) {
        // A full set takes nothing more, so the files after it are not even read.
        if (target->IsFull()) {
            target->SetTruncated(true);
            break;
        }
        LevelSet one;
        if (LoadLevelSet(one, fileName, FormatALL) == LoadOk) target->Append(one);
    }
    if (target->GetCount() == 0) return LoadNotValid;
    current = std::move(target);
    return LoadOk;
}

}  // namespace bw
