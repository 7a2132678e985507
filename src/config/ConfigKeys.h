// The keys of section "General" of config.ini, declared once: name, type, default, range
// and what the first start writes. The named getters and setters of Config.h and the
// first-run defaults are driven from this table, and a settings window can bind its
// controls to keys by name through the generic accessors below.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// How a key's text is read and written:
// Bool      "1" or "0"; any integer other than 0 reads as true.
// Int       decimal; text that is not a whole integer, or is outside the range, reads as
//           the default.
// BitSet    decimal; the integer the text starts with counts.
// String    the raw text.
// IntList   decimal integers separated by single spaces, read up to the first item that is
//           not one.
// PathList  paths joined by "|"; each read item is cut to 999 bytes.
enum class ConfigType { Bool, Int, BitSet, String, IntList, PathList };

// What the first start writes for the key.
enum class FirstRun {
    None,      // nothing
    Default,   // the key's default
    Computed,  // a value of the running system: login name, default skin and level set,
               // the panels in order, the language of the user's locale
};

struct ConfigKey {
    std::string_view name;
    ConfigType type;
    // Bool, Int and BitSet: the default as an int (Bool 0 or 1). String, IntList and
    // PathList: the default as the file would hold it.
    int defaultInt = 0;
    std::string_view defaultText;
    // Int keys that have a range; INT_MIN..INT_MAX stands for none.
    int min = INT_MIN;
    int max = INT_MAX;
    FirstRun firstRun = FirstRun::None;

    bool HasRange() const { return min != INT_MIN || max != INT_MAX; }
    // The default as the file holds it.
    std::string DefaultText() const;
};

// Every key, in the order of the file's documentation; the first start writes the keys
// whose firstRun is not None in this order.
const std::vector<ConfigKey>& ConfigKeys();
// The key of that name, matched without regard to case as in the file; null when none.
const ConfigKey* FindConfigKey(std::string_view name);

// Generic access by key. A getter returns the key's default when the file or the key is
// missing or the text does not read as the key's type. A key of another type than the
// accessor's, or a name that is no key, reads as false, 0 or empty and is not written.
// GetConfigInt and SetConfigInt take Int and BitSet keys; the string accessors take String
// keys, and PathList keys as their joined text. Write failures are not reported; a failed
// write leaves the value on disk, and so the one read next, as it was.
bool GetConfigBool(const ConfigKey& key);
void SetConfigBool(const ConfigKey& key, bool value);
int GetConfigInt(const ConfigKey& key);
void SetConfigInt(const ConfigKey& key, int value);
std::string GetConfigString(const ConfigKey& key);
void SetConfigString(const ConfigKey& key, const std::string& value);
std::vector<int> GetConfigIntList(const ConfigKey& key);
void SetConfigIntList(const ConfigKey& key, const std::vector<int>& values);
std::vector<std::string> GetConfigPathList(const ConfigKey& key);
void SetConfigPathList(const ConfigKey& key, const std::vector<std::string>& paths);

bool GetConfigBool(std::string_view name);
void SetConfigBool(std::string_view name, bool value);
int GetConfigInt(std::string_view name);
void SetConfigInt(std::string_view name, int value);
std::string GetConfigString(std::string_view name);
void SetConfigString(std::string_view name, const std::string& value);
std::vector<int> GetConfigIntList(std::string_view name);
void SetConfigIntList(std::string_view name, const std::vector<int>& values);
std::vector<std::string> GetConfigPathList(std::string_view name);
void SetConfigPathList(std::string_view name, const std::vector<std::string>& paths);

// A whole decimal integer with an optional sign that fits an int, as Int and Bool keys
// read; blanks are not part of it.
std::optional<int> ParseConfigInt(std::string_view text);
// The text each list type writes, as the setters write it.
std::string EncodeConfigIntList(const std::vector<int>& values);
std::string EncodeConfigPathList(const std::vector<std::string>& paths);

}  // namespace bw
