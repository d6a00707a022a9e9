#pragma once
// Wheel and gift tables that open nothing: for tests whose levels must end
// without a fortune wheel or a gift window.
namespace fw::test {
inline constexpr const char* kNoWheelJson =
    R"({"configs": [{"showIntervalInRandomLevels": -1, "postLevelsWheels": []}]})";
inline constexpr const char* kNoGiftsJson = R"({"m_gifts": [], "postLevelsGifts": [], "giftShowAfterRandomLevel": 0})";
}  // namespace fw::test
