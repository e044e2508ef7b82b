// Permission checks that stop root too, for the tests of folders and files
// that may not be written.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool isRoot() { return ::geteuid() == 0; }

// Takes the capability `cap` out of this process's effective set for the
// length of a test, as PermissionChecksApply does for the checks of files.
class CapabilityLowered {
public:
    explicit CapabilityLowered(int cap) {
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &hdr, saved) != 0) return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[cap / 32].effective &= ~(1u << (cap % 32));
        active = ::syscall(SYS_capset, &hdr, lowered) == 0;
    }
    ~CapabilityLowered() {
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        if (active) ::syscall(SYS_capset, &hdr, saved);
    }
    bool lowered() const { return active; }

private:
    __user_cap_data_struct saved[2] = {};
    bool active = false;
};

// Root passes every permission check by its capabilities, not its uid. For
// the length of a test this takes those out of the effective set (they stay
// permitted and come back at the end), so a locked folder stops root too.
class PermissionChecksApply {
public:
    PermissionChecksApply() {
        if (!isRoot() || !get(saved)) return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        active = set(lowered);
    }
    ~PermissionChecksApply() {
        if (active) set(saved);
    }
    // Whether permissions now stop this process.
    bool apply() const { return active || !isRoot(); }

private:
    static bool get(__user_cap_data_struct* data) {
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &hdr, data) == 0;
    }
    static bool set(__user_cap_data_struct* data) {
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &hdr, data) == 0;
    }
    __user_cap_data_struct saved[2] = {};
    bool active = false;
};
