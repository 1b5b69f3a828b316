#pragma once

#include <string>

namespace ravlin::platform {
class Settings;
}

// The uploader's three per-user values, under one registry-style key.
struct UploaderSettingsValues {
    std::string lastDir;  // Path: folder of the last file chosen
    int comNumber = 0;    // ComNumber: 0 to 3 for COM1 to COM4
    int baudRate = 3;     // BaudRate: 0 to 3 for 9600 to 57600 baud
};

class UploaderSettings {
public:
    static constexpr const char* kKey = "SOFTWARE\\QUELVANOR\\MARUP";

    explicit UploaderSettings(const ravlin::platform::Settings& settings) : settings_(settings) {}

    // Reads the values, writing back the default of each missing one (a speed index outside
    // 0 to 3 counts as missing). When the key cannot be read, only lastDir changes (emptied).
    void load(UploaderSettingsValues& values) const;
    // ComNumber and BaudRate are stored as the first character of their decimal text.
    void save(const UploaderSettingsValues& values) const;

private:
    const ravlin::platform::Settings& settings_;
};
