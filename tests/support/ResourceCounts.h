// What a program holds of the platform's resources at one moment: windows, device contexts,
// device objects (pens, brushes, fonts, bitmaps, regions), bitmap handles, and the process's
// resident memory. Fault and long-run tests compare two of these.
#pragma once

#include <cstdio>
#include <functional>
#include <ostream>

#include <unistd.h>

#include <vcl/vcl.h>

namespace testsupport {

// Every window there is: the top-level ones and all their descendants, hidden ones included.
inline int WindowCount() {
    int count = 0;
    std::function<void(vcl::HWND)> walk = [&](vcl::HWND w) {
        for (; w; w = vcl::GetWindow(w, vcl::GW_HWNDNEXT)) {
            ++count;
            walk(vcl::GetWindow(w, vcl::GW_CHILD));
        }
    };
    for (vcl::HWND top : vcl::GetTopLevelWindows()) {
        ++count;
        walk(vcl::GetWindow(top, vcl::GW_CHILD));
    }
    return count;
}

// Resident memory of this process in KiB (from /proc/self/statm), 0 when it cannot be read.
inline long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The handle counts; equal counts mean nothing was left behind.
struct ResourceCounts {
    int Windows = WindowCount();
    int WindowDCs = vcl::OpenWindowDCCount();
    int DCs = vcl::LiveDeviceContextCount();
    int Objects = vcl::LiveGdiObjectCount();
    int Bitmaps = vcl::LiveBitmapHandleCount();
    bool operator==(const ResourceCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ResourceCounts& c) {
    return os << c.Windows << " windows, " << c.WindowDCs << " window DCs, " << c.DCs << " DCs, " << c.Objects
              << " objects, " << c.Bitmaps << " bitmaps";
}

} // namespace testsupport
