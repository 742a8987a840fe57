// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file: name=value lines in Windows-1251, CR LF after every line, keys in a fixed order
// ("Sch№" with the sign as the byte 0xB9). Reading accepts Windows-1251 and UTF-8 (a file that is
// valid UTF-8 is read as UTF-8), keys without regard to letter case, the first of several lines with
// one key, any order and foreign lines; line ends CR LF, CR or LF.
//
// Loading applies the keys one by one to the main window's controls through IProjectControls, so
// that each step's handlers run before the next key is read; the windows implement it over their
// widgets, trobix-cli over a TTask.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The values a project stores, as the controls hold them. A spin edit's value is its text read as
// an integer (its minimum when the text is not one), written unchanged even outside its range.
struct TProjectValues {
    int32_t scheme = 0;
    bool mdl = false;
    std::string ratioText;  // UTF-8; not written when empty
    int32_t di = 4;
    int32_t depth = 12;
    int32_t nw = 3;
    bool inZ = true;
    bool outZ = true;
    int32_t zmax = 100;
    bool comAx = true;
    bool nbh = true;
    int32_t zaz = 8;
    bool assembly = true;
    int32_t assTol = 4;
    bool zSetModeNew = false;
};

// The controls a project is applied to. Each setter behaves as setting the control does: the value
// is brought into the control's range, and the handlers the loader names run inside the setter.
class IProjectControls {
  public:
    virtual ~IProjectControls() = default;
    // Checked item of SchN := n brought into -1..13 (SchNClick runs when it changes), then
    // SpeedButton1Click runs.
    virtual void ApplyScheme(int32_t n) = 0;
    virtual void ApplyMdl(bool checked) = 0;
    virtual void ApplyRatioText(const std::string &text) = 0;  // UTF-8
    virtual void ApplyDi(int32_t value) = 0;
    virtual void ApplyDepth(int32_t value) = 0;  // then DepthOChange
    virtual void ApplyNw(int32_t value) = 0;
    virtual void ApplyInZ(bool checked) = 0;
    virtual void ApplyOutZ(bool checked) = 0;
    virtual void ApplyZmax(int32_t value) = 0;
    virtual void ApplyComAx(bool checked) = 0;
    virtual void ApplyNbh(bool checked) = 0;
    virtual void ApplyZaz(int32_t value) = 0;
    virtual void ApplyAssembly(bool checked) = 0;    // then AssemblyClick
    virtual void ApplyAssTol(int32_t position) = 0;  // then AssTolChange
    virtual void ApplyZSetModeNew(bool checked) = 0;
};

// The bytes of a project file.
std::string FormatProject(const TProjectValues &values);

// SaveProject: writes the file atomically (the earlier file stays whole on failure).
void SaveProject(const std::string &path, const TProjectValues &values);

// The lines of a read project file, decoded to UTF-8.
class TProjectLines {
  public:
    static TProjectLines FromBytes(const std::string &bytes);
    // Value of the first line whose key (the text before its first "=") equals key, ignoring
    // letter case; nullopt when no line has it.
    std::optional<std::string> Find(const std::string &key) const;

  private:
    std::vector<std::string> lines_;
};

// The loader's steps in order; a missing key or a value that is not an integer throws the integer
// conversion error (the keys before it stay applied). A missing "i" empties the ratio field.
void ApplyProject(const TProjectLines &lines, IProjectControls &controls);

// LoadProject: reads the file (the file error when it cannot be read, nothing applied), then applies.
void LoadProject(const std::string &path, IProjectControls &controls);
