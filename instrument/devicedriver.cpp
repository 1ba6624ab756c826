/*
 * Hands out the installed driver factory, or a placeholder built on first use, through one atomic
 * pointer.
 */
#include "instrument/devicedriver.h"

#include <atomic>

namespace
{
std::atomic<DeviceDriverFactory *> installedFactory{nullptr};
} // namespace

std::unique_ptr<RotatorDriver> PlaceholderDriverFactory::CreateRotator(char)
{
    return std::make_unique<PlaceholderRotatorDriver>();
}

std::unique_ptr<CameraDriver> PlaceholderDriverFactory::CreateCamera()
{
    return std::make_unique<PlaceholderCameraDriver>();
}

DeviceDriverFactory &deviceDriverFactory()
{
    static PlaceholderDriverFactory placeholder;
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread installs a factory.
    DeviceDriverFactory *factory = installedFactory.load();
    return factory ? *factory : placeholder;
}

void setDeviceDriverFactory(DeviceDriverFactory *factory)
{
    installedFactory.store(factory);
}
