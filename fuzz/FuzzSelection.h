// The entry name an image fuzz target selects: taken from the input either as
// raw bytes or as the name of one of the image's own entries, possibly in
// lower case (names are matched after upper-casing).
#pragma once

#include "FuzzImage.h"

struct TSelection {
    uint8_t Choice = 0;
    std::string Raw;

    // Reads the choice byte and, when it asks for one, a raw name.
    void Take(const uint8_t*& P, size_t& N)
    {
        Choice = TakeByte(P, N);
        if (Choice & 0x80)
            Raw = TakeBytes(P, N, Choice & 0x0F);
    }

    std::string Name(const TOracle& O) const
    {
        if ((Choice & 0x80) || O.Entries.empty())
            return Raw;
        std::string S = O.Entries[(Choice & 0x3F) % O.Entries.size()].Name;
        if (Choice & 0x40)
            for (char& C : S)
                if (C >= 'A' && C <= 'Z')
                    C = static_cast<char>(C - 'A' + 'a');
        return S;
    }
};
