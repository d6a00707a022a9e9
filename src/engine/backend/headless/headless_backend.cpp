// Filled by the headless run loop.
namespace fw::headless {}
