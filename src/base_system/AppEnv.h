#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace BaseSystem {

// The application's environment: the design resolution, the letter-box direction the system
// manager derives from the screen, and the settings of an online backend (region, build
// flavour, servers). The game has no online features; the backend settings keep their
// defaults unless a caller changes them, and nothing reads them.
class AppEnv {
public:
    static constexpr int64_t BuildTime = 1492080904;
    static constexpr float BaseWidth = 1184.0f;
    static constexpr float BaseHeight = 792.0f;

    enum class LetterBoxDirection { TopBottom, LeftRight, Count };
    enum class RegionType { Japan, Count };
    enum class BuildType { Production, Develop, Count };
    enum class ActionServerType { name, Count };
    enum class FileServerType { name, Count };
    enum class PaymentServerType { name, Count };
    enum class MorvaneConnectTargetType { develop, preview, server_private, release, Count };

    // Written by SystemManager::UpdateScreenSize.
    static inline LetterBoxDirection letterBoxDirection = LetterBoxDirection::TopBottom;

    // Server addresses are deployment configuration: only placeholders are built in.
    static inline std::array<std::string, static_cast<size_t>(ActionServerType::Count)>
        actionServerUrl{"url"};
    static inline std::array<std::string, static_cast<size_t>(FileServerType::Count)> fileServerUrl{
        "url"};
    static inline std::array<std::string, static_cast<size_t>(PaymentServerType::Count)>
        paymentServerUrl{"url"};
    static constexpr std::array<std::string_view,
                                static_cast<size_t>(MorvaneConnectTargetType::Count)>
        morvaneConnectTargetType{"develop", "preview", "server_private", "release"};

    static RegionType Region() { return mRegion; }
    static void SetRegion(RegionType region) { mRegion = region; }
    static BuildType Build() { return mBuild; }
    static void SetBuild(BuildType build) { mBuild = build; }
    static ActionServerType actionServerType() { return mActionServerType; }
    static void SetActionServerType(ActionServerType type) { mActionServerType = type; }
    static FileServerType fileServerType() { return mFileServerType; }
    static void SetFileServerType(FileServerType type) { mFileServerType = type; }
    static PaymentServerType paymentServerType() { return mPaymentServerType; }
    static void SetPaymentServerType(PaymentServerType type) { mPaymentServerType = type; }
    static MorvaneConnectTargetType MorvaneConnectTarget() { return mMorvaneConnectTargetType; }
    static void SetMorvaneConnectTarget(MorvaneConnectTargetType target) {
        mMorvaneConnectTargetType = target;
    }

private:
    static inline RegionType mRegion = RegionType::Japan;
    static inline BuildType mBuild = BuildType::Develop;
    static inline ActionServerType mActionServerType = ActionServerType::name;
    static inline FileServerType mFileServerType = FileServerType::name;
    static inline PaymentServerType mPaymentServerType = PaymentServerType::name;
    static inline MorvaneConnectTargetType mMorvaneConnectTargetType =
        MorvaneConnectTargetType::develop;
};

} // namespace BaseSystem
