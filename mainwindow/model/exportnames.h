#pragma once

// The names of the files the exports write: which view an export code selects, and how every export derives its
// files from the one name the operator chose.

// The result view an export writes; its own numbering, not the result image types.
enum ExportImageType : int {
    ExportDirection = 4,
    ExportMagnitude = 5,
    ExportCombined = 6,
    ExportIntensity = 7,
};
