#pragma once
// An accessibility client inside the process, as a screen reader is outside it: while one lives, Qt's
// accessibility is active on whatever platform the program runs (the offscreen one too), and every
// accessibility event goes to the handler given. Header-only, so the benchmarks use it as well.
#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace testsupport {

class AccessibilityClient {
public:
    explicit AccessibilityClient(QAccessible::UpdateHandler handler)
        : m_previous(QAccessible::installUpdateHandler(handler)) {
        setActive(true);
    }
    ~AccessibilityClient() {
        setActive(false);
        QAccessible::installUpdateHandler(m_previous);
    }
    AccessibilityClient(const AccessibilityClient&) = delete;
    AccessibilityClient& operator=(const AccessibilityClient&) = delete;

private:
    // The platform's accessibility decides QAccessible::isActive(); a screen reader turns it on.
    static void setActive(bool active) {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        if (QPlatformAccessibility* accessibility = integration ? integration->accessibility() : nullptr)
            accessibility->setActive(active);
    }

    QAccessible::UpdateHandler m_previous;
};

} // namespace testsupport
