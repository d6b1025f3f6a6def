/*
 * Pulls a few fields out of JSON that is usually cut off in the middle, which a tree parser would
 * reject as a whole. A SAX handler keeps the path of open keys and compares it with the wanted
 * paths at each string or integer. Fields are stored as they are met, so those found before the
 * parse error survive it.
 */
#include "message_head.h"

#include <vector>

#include "json_rpc.h"

namespace Varnix::LanguageServer {
namespace {

// Follows the keys down to each value and keeps the three it is after; the
// parse error at the cut ends it.
class HeadFields : public nlohmann::json_sax<Json> {
public:
    explicit HeadFields(MessageHead& into) : head(into) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    // The parser reports negative integers here and the others through number_unsigned, so both
    // have to look for the version. A fractional version is not kept and stays null.
    bool number_integer(number_integer_t number) override {
        if (at({"params", "textDocument", "version"})) head.version = number;
        return value();
    }
    bool number_unsigned(number_unsigned_t number) override {
        if (at({"params", "textDocument", "version"})) head.version = number;
        return value();
    }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& text) override {
        // Moving twice from text is no conflict: the two paths differ in length, so at most one of
        // them matches.
        if (at({"method"})) head.method = std::move(text);
        if (at({"params", "textDocument", "uri"})) head.uri = std::move(text);
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // An empty slot for the object's current key; key() overwrites it for each member, so
        // path.back() exists there.
        path.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        path.back() = std::move(name);
        return true;
    }
    bool end_object() override {
        path.pop_back();
        return value();
    }
    bool start_array(std::size_t) override {
        // The marker makes the path one longer, so a method inside a top-level array is not taken
        // for the message's own.
        path.emplace_back("[]");
        return true;
    }
    bool end_array() override {
        path.pop_back();
        return value();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool value() { return true; }
    bool at(std::initializer_list<const char*> keys) const {
        if (path.size() != keys.size()) return false;
        std::size_t i = 0;
        for (const char* name : keys) {
            if (path[i++] != name) return false;
        }
        return true;
    }

    MessageHead& head;
    std::vector<std::string> path;  // the key of each open object, "[]" for an array
};

}  // namespace

MessageHead readMessageHead(std::string_view head) {
    MessageHead fields;
    HeadFields reader(fields);
    // The returned flag is ignored, since a cut text is expected to fail. Not strict: bytes after
    // a complete value are no error.
    Json::sax_parse(head, &reader, nlohmann::json::input_format_t::json, /*strict=*/false);
    return fields;
}

}  // namespace Varnix::LanguageServer
