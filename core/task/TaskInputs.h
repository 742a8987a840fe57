// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the task's inputs: for each one its key in the project file, and for a number its
// range, its start value and how many characters its field takes. The main window's fields, the
// clamps of the task model, the task's start values, the project reader and writer and the tests
// all read it, so that changing a limit is one line here.
#include <algorithm>
#include <cstdint>

#include "core/models/SchemeCatalogue.h"

struct TNumberInput {
    const char *key;
    int32_t minimum;
    int32_t maximum;
    int32_t startValue;
    int textLength;  // characters that can be typed into its field

    constexpr int32_t Clamp(int32_t value) const { return std::clamp(value, minimum, maximum); }
};

// A number with a fixed count of decimals, held as a whole count of its last decimal place (0.980 as
// 980 thousandths), so that what the field shows, what a project stores and what the task compares
// are one exact value.
struct TDecimalInput {
    const char *key;
    int32_t minimum;  // in units of the last decimal place
    int32_t maximum;
    int32_t startValue;
    int decimals;

    constexpr int32_t Clamp(int32_t units) const { return std::clamp(units, minimum, maximum); }
    constexpr long double Scale() const {
        long double scale = 1;
        for (int k = 0; k < decimals; ++k) scale *= 10;
        return scale;
    }
    constexpr long double Value(int32_t units) const { return static_cast<long double>(units) / Scale(); }
};

struct TCheckInput {
    const char *key;
    bool startValue;
};

struct TTextInput {
    const char *key;
    const char *startValue;
};

// The checked item of the scheme radio group: -1 none checked (only code gets there), 0 no scheme.
inline constexpr TNumberInput kSchemeInput{"Sch№", -1, kSchemeCount, 0, 0};
inline constexpr TTextInput kRatioInput{"i", "4"};
inline constexpr TNumberInput kDiInput{"di", 0, 100, 4, 3};
// The LPτ generator has no points beyond 2^20.
inline constexpr TNumberInput kDepthInput{"Depth", 1, 20, 12, 2};
inline constexpr TNumberInput kNwInput{"nw", 1, 5, 3, 1};
inline constexpr TNumberInput kZmaxInput{"Zmax", 1, 400, 100, 3};
inline constexpr TNumberInput kZazInput{"Zaz", 3, 20, 8, 2};
// A track bar: its position is the number of decimal places; it takes no typing.
inline constexpr TNumberInput kAssTolInput{"AssTol", 2, 16, 4, 0};

// The figures of a train: the efficiency of an external and of an internal mesh, and the module in
// millimetres that turns sizes in modules into millimetres.
inline constexpr TDecimalInput kEtaExternalInput{"eta_external", 900, 1000, 980, 3};
inline constexpr TDecimalInput kEtaInternalInput{"eta_internal", 900, 1000, 990, 3};
inline constexpr TDecimalInput kModuleInput{"module_mm", 100, 100000, 1000, 3};

inline constexpr TCheckInput kMdlInput{"Mdl", false};
inline constexpr TCheckInput kInZInput{"InZ", true};
inline constexpr TCheckInput kOutZInput{"OutZ", true};
inline constexpr TCheckInput kComAxInput{"ComAx", true};
inline constexpr TCheckInput kNbhInput{"Nbh", true};
inline constexpr TCheckInput kAssemblyInput{"Assembly", true};
inline constexpr TCheckInput kZSetModeNewInput{"ZSetModeNew", false};
// The search mode: on, every combination of the free tooth numbers instead of the LPτ points. Its
// line follows the fifteen above and is written only when on; a file without it means the LPτ run.
inline constexpr TCheckInput kExhaustiveInput{"Exhaustive", false};

// The menu check marks of the settings menu; they are not stored in a project.
inline constexpr bool kStatShowAtStart = true;
inline constexpr bool kAutoShowAtStart = true;
inline constexpr bool kBeepingAtStart = true;
