#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace qem::test {

/// Switches the C library and the C++ global locale to Italian, whose decimal separator is a comma, as the
/// Italian interface does, and back again when it goes. active() is false when the locale is not installed.
class ItalianLocale
{
public:
    ItalianLocale() : mOldC(std::setlocale(LC_ALL, nullptr)), mOldCpp(std::locale())
    {
        mActive = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
        if (mActive)
            std::locale::global(std::locale("it_IT.UTF-8"));
    }
    ~ItalianLocale()
    {
        std::setlocale(LC_ALL, mOldC.c_str());
        std::locale::global(mOldCpp);
    }
    ItalianLocale(const ItalianLocale&) = delete;
    ItalianLocale& operator=(const ItalianLocale&) = delete;

    bool active() const { return mActive; }

private:
    std::string mOldC;
    std::locale mOldCpp;
    bool mActive = false;
};

} // namespace qem::test
