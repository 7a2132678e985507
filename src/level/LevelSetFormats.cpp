#include "level/LevelSetFormats.h"

#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"

#include <algorithm>
#include <cctype>
#include <optional>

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

using Reader = LoadResult (*)(LevelSet&, const std::string&);

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A reader run on a set of its own, kept only when it succeeds, so a reader that gives
// up half-way leaves nothing behind for the next one.
LoadResult TryReader(Reader reader, LevelSet& set, const std::string& fileName) {
    LevelSet fresh;
    LoadResult result = reader(fresh, fileName);
    // Some layouts may declare zero levels; a set without levels cannot be played, and
    // "no level was read" is what result 2 says.
    if (result == LoadOk && fresh.GetCount() == 0) result = LoadNotValid;
    if (result == LoadOk) set = std::move(fresh);
    return result;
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
        if (ext == ".plv") {
            if (TryReader(LoadPlvByteLayout, set, fileName) == LoadOk) return LoadOk;
            return TryReader(LoadTextLevelSet, set, fileName);
        }
    }
    if (tentative) return LoadLevelSet(set, fileName, *tentative);
    static constexpr Reader kChain[] = {
        LoadLevelPack, LoadSlsFile,    LoadVs1Pack,  LoadVs2Pack, LoadPlvByteLayout,
        LoadXmlLevelSet, LoadDatFile, LoadIconFile, LoadSxlFile,
    };
    for (Reader reader : kChain)
        if (TryReader(reader, set, fileName) == LoadOk) return LoadOk;
    return LoadNotValid;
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
        LevelSet one;
        if (LoadLevelSet(one, fileName, FormatALL) == LoadOk) target->Append(one);
    }
    if (target->GetCount() == 0) return LoadNotValid;
    current = std::move(target);
    return LoadOk;
}

}  // namespace bw
