// Installs, for the life of the object, a global locale that groups digits in
// threes with ',' (1,323), as a host may do. Built from a facet of its own, so no
// system locale needs to be present.
#pragma once

#include <locale>
#include <string>

class GroupingLocale {
public:
    GroupingLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new Punctuation))) {}
    ~GroupingLocale() { std::locale::global(previous); }
    GroupingLocale(const GroupingLocale&) = delete;
    GroupingLocale& operator=(const GroupingLocale&) = delete;

private:
    class Punctuation : public std::numpunct<char> {
    protected:
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale previous;
};
