#pragma once
// A running main window over a temporary program folder, with the typing sound recorded instead of
// played, and a paint recorder that tells what a menu drew for each of its items.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTest>
#include <QTextItem>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Sound.h"
#include "support/MainWindowFixture.h"

namespace mainformtest {

class RecordingSoundPlayer : public lumarest::SoundPlayer {
public:
    void play(const QString& resourceName) override { plays << resourceName; }
    QStringList plays;
};

// What a menu painted for one item.
struct DrawnItem {
    QString text;        // the text drawn, "&" markers taken out by the text drawing
    qreal textRight = 0; // where the drawn text ends, by its font's metrics
    bool struckOut = false;
    bool ticked = false; // a three-point polyline: the check mark
    bool separatorLine = false;
};

// A paint device that keeps the texts and lines painted on it, in device coordinates.
class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size) : m_engine(this), m_size(size) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }

    struct Text {
        QPointF at;
        QString text;
        qreal width; // by the font's metrics on this device
        bool struckOut;
    };
    QList<Text> texts;
    QList<QPolygonF> polylines;
    QList<QLineF> lines;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(PaintRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const qreal width = QFontMetricsF(item.font(), m_owner).horizontalAdvance(item.text());
            m_owner->texts.append({m_transform.map(at), item.text(), width, item.font().strikeOut()});
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
            if (mode != PolylineMode) return;
            QPolygonF polyline;
            for (int i = 0; i < count; ++i)
                polyline << m_transform.map(points[i]);
            m_owner->polylines.append(polyline);
        }
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i)
                m_owner->lines.append(m_transform.map(lines[i]));
        }
        void drawLines(const QLine* lines, int count) override {
            for (int i = 0; i < count; ++i)
                m_owner->lines.append(m_transform.map(QLineF(lines[i])));
        }
        Type type() const override { return User; }

    private:
        PaintRecorder* m_owner;
        QTransform m_transform;
    };
    Engine m_engine;
    QSize m_size;
};

// Paints the menu (laid out as it shows) and sorts what was drawn by item, for its visible items.
inline QList<std::pair<QAction*, DrawnItem>> drawnItems(QMenu* menu) {
    if (!menu->isVisible()) menu->adjustSize();
    PaintRecorder recorder(menu->size());
    menu->render(&recorder);
    QList<std::pair<QAction*, DrawnItem>> items;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        const QRectF area = menu->actionGeometry(action);
        DrawnItem drawn;
        QList<PaintRecorder::Text> texts;
        for (const auto& text : recorder.texts)
            if (area.contains(text.at)) texts << text;
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
        for (const auto& text : texts) {
            drawn.text += text.text;
            drawn.textRight = std::max(drawn.textRight, text.at.x() + text.width);
            drawn.struckOut = drawn.struckOut || text.struckOut;
        }
        for (const QPolygonF& polyline : recorder.polylines)
            if (polyline.size() == 3 && area.adjusted(0, 0, 1, 1).contains(polyline.boundingRect()))
                drawn.ticked = true;
        for (const QLineF& line : recorder.lines)
            if (line.dy() == 0 && line.y1() == area.top() && line.length() >= area.width() - 1)
                drawn.separatorLine = true;
        items.append({action, drawn});
    }
    return items;
}

// The texts a menu draws, item by item.
inline QStringList drawnTexts(QMenu* menu) {
    QStringList texts;
    for (const auto& [action, drawn] : drawnItems(menu))
        texts << (drawn.separatorLine ? "-" : drawn.text);
    return texts;
}

class MainFormFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        lumarest::setSoundPlayer(&sounds);
    }

    void TearDown() override {
        closeWindow();
        lumarest::setSoundPlayer(nullptr);
        MainWindowFixture::TearDown();
    }

    // Clicks a flat menu button and runs the check on the menu that drops down, then closes it.
    static void withDroppedMenu(QWidget* button, const std::function<void(QMenu*)>& check) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_TRUE(menu) << "no menu dropped down";
            if (!menu) return;
            QTest::qWait(10);
            check(menu);
            ran = true;
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        for (int waited = 0; QApplication::activePopupWidget() && waited < 2000; waited += 10)
            QTest::qWait(10);
        EXPECT_FALSE(QApplication::activePopupWidget()) << "the menu stayed open";
        EXPECT_TRUE(ran);
    }

    RecordingSoundPlayer sounds;
};

} // namespace mainformtest
