// Anchor so that fw_sdk is a library before its first stand-in exists.
namespace fw::sdk {
int SdkVersion() { return 1; }
}  // namespace fw::sdk
