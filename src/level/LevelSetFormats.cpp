#include "level/LevelSetFormats.h"

#include "level/OtherFormats.h"
#include "level/ReadGuard.h"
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

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file opened once for all the readers that detection tries on it. Readers that look at
// a bounded start of the file share those bytes, read from the file only once and only as
// far as one of them asks; readers that go through the whole file read it from its start
// each time, so it is never held.
class SharedFile {
public:
    explicit SharedFile(const std::string& path) : file_(OpenRegularFile(path)) {}

    bool IsOpen() const { return file_ != nullptr; }

    // The first n bytes, or all of a shorter file; false when the file cannot be read.
    bool Prefix(std::size_t n, std::string_view& bytes) {
        if (bytes_.size() < n && !atEnd_ && !failed_ &&
            std::fseek(file_.get(), long(bytes_.size()), SEEK_SET) != 0)
            failed_ = true;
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
        bytes = std::string_view(bytes_).substr(0, std::min(n, bytes_.size()));
        return !failed_;
    }
    bool All(std::string_view& bytes) { return Prefix(std::size_t(-1), bytes); }

    // The file at its start, for a reader that streams it.
    std::FILE* FromStart() {
        std::clearerr(file_.get());
        std::rewind(file_.get());
        return file_.get();
    }

    // The lines from the start of the file: the bytes read so far, then the rest of the
    // file. Nothing else may be asked of the file afterwards.
    LineStream Lines(std::size_t maxLength) {
        if (!failed_ && std::fseek(file_.get(), long(bytes_.size()), SEEK_SET) != 0) failed_ = true;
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

// The first bytes of a level pack. The pack reader holds its whole file, so the chain
// looks at them before it reads the file for it.
constexpr std::string_view kPackMagic("Plov level pack\x1A", 16);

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

// The chain of readers for a file whose name says nothing, in its order. Each takes what
// it needs of the one open file: a bounded start, or the file from its start.
LoadResult LoadByChain(LevelSet& set, const std::string& fileName) {
    SharedFile file(fileName);
    // What cannot be opened fails every reader of the chain.
    if (!file.IsOpen()) return LoadNotValid;
    using Reader = LoadResult (*)(LevelSet&, SharedFile&, const std::string&);
    static constexpr Reader kChain[] = {
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            std::string_view bytes;
            if (!f.Prefix(kPackMagic.size(), bytes)) return LoadIOError;
            if (bytes != kPackMagic) return LoadNotValid;
            if (!f.All(bytes)) return LoadIOError;
            return ParseLevelPack(s, bytes, name);
        },
        [](LevelSet& s, SharedFile& f, const std::string&) {
            std::string_view bytes;
            if (!f.Prefix(SlsUsefulBytes, bytes)) return LoadIOError;
            return ParseSlsFile(s, bytes);
        },
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            return ReadVs1Pack(s, f.FromStart(), name);
        },
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            return ReadVs2Pack(s, f.FromStart(), name);
        },
        [](LevelSet& s, SharedFile& f, const std::string&) {
            std::string_view bytes;
            if (!f.Prefix(PlvByteLayoutUsefulBytes(), bytes)) return LoadIOError;
            return ParsePlvByteLayout(s, bytes);
        },
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            return ReadXmlLevelSet(s, f.FromStart(), name);
        },
        [](LevelSet& s, SharedFile& f, const std::string&) {
            std::string_view bytes;
            if (!f.Prefix(DatUsefulBytes, bytes)) return LoadIOError;
            return ParseDatFile(s, bytes);
        },
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            return ReadIconFile(s, f.FromStart(), name);
        },
        [](LevelSet& s, SharedFile& f, const std::string& name) {
            std::string_view bytes;
            if (!f.Prefix(SxlUsefulBytes, bytes)) return LoadIOError;
            return ParseSxlFile(s, bytes, name);
        },
    };
    for (Reader reader : kChain) {
        const LoadResult result =
            TryReader(set, [&](LevelSet& s) { return reader(s, file, fileName); });
        if (result == LoadOk) return LoadOk;
        // A file that fails to read, or whose levels do not fit into memory, fails the
        // readers after it as well.
        if (result == LoadIOError) return LoadIOError;
    }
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
    LoadResult result = GuardRead(set, [&] { return LoadByCode(set, fileName, format); });
    if (result == LoadOk && set.GetCount() == 0) result = LoadNotValid;
    // A reader that gave up after some levels leaves them behind; a failed load does not.
    if (result != LoadOk) set = LevelSet();
    return result;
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
