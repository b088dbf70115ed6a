#pragma once

// The document's lists (items, stops, tours, the stops of a tour) hold their entries by owning pointer, in
// order, and find them by their names, compared exactly (letter case and blanks count).

#include <string>
#include <vector>

namespace qem {

/// The index of the first entry of `list` whose name, `nameOf(entry)`, equals `name`; -1 when none has it.
template <class List, class NameOf> int indexOfName(const List& list, const std::string& name, NameOf nameOf)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (nameOf(*list[i]) == name)
            return static_cast<int>(i);
    return -1;
}

/// The names of the entries, in order.
template <class List, class NameOf> std::vector<std::string> namesOf(const List& list, NameOf nameOf)
{
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const auto& entry : list)
        names.push_back(nameOf(*entry));
    return names;
}

/// The entry at the index, or none out of range.
template <class List> auto entryAt(const List& list, int index) -> decltype(list.front().get())
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

} // namespace qem
