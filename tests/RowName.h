#pragma once

// GoogleTest names a table's rows by their own words: a row's name says what it checks.

#include <cctype>
#include <string>

struct RowName {
    template <class Row>
    std::string operator()(const Row& row) const
    {
        std::string name = row.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    }
};
