// The GStreamer glue: bus delivery through Qt's event loop (also run with QT_NO_GLIB=1),
// scoped signal connections and the one rule for the output overrides.

#include <QRegularExpression>
#include <QTest>
#include <memory>

#include <gst/gst.h>

#include "platform/gst/bus_watch.h"
#include "platform/gst/handles.h"
#include "platform/gst/init.h"
#include "platform/gst/signal_connection.h"
#include "platform/gst/sinks.h"

using namespace zarvi::gst;

namespace {

void postNamed(GstBus* bus, const char* name) {
    gst_bus_post(bus, gst_message_new_application(nullptr, gst_structure_new_empty(name)));
}

QString nameOf(GstMessage* message) {
    const GstStructure* s = gst_message_get_structure(message);
    return s ? QString::fromUtf8(gst_structure_get_name(s)) : QString();
}

QString factoryOf(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory ? QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)))
                   : QString();
}

void countNotify(GObject*, GParamSpec*, gpointer count) {
    ++*static_cast<int*>(count);
}

} // namespace

class GstGlueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ensureInitialized()); }

    // Posted messages reach the handler in order, from the event loop, never inside the post.
    void busMessagesArriveFromTheEventLoop() {
        GstPtr<GstBus> bus(gst_bus_new());
        QStringList seen;
        BusWatch watch(bus.get(), [&](GstMessage* m) { seen << nameOf(m); });
        postNamed(bus.get(), "first");
        postNamed(bus.get(), "second");
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{"first", "second"}), 2000);
        postNamed(bus.get(), "third"); // the descriptor wakes the loop again after a drain
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 3, 2000);
    }

    // A handler that ends its own watch (a loop that stops on an error) gets no further
    // message, and the rest stays on the bus.
    void handlerMayEndItsWatch() {
        GstPtr<GstBus> bus(gst_bus_new());
        QStringList seen;
        std::unique_ptr<BusWatch> watch;
        watch = std::make_unique<BusWatch>(bus.get(), [&](GstMessage* m) {
            seen << nameOf(m);
            watch.reset();
        });
        postNamed(bus.get(), "stop");
        postNamed(bus.get(), "after");
        QTRY_VERIFY_WITH_TIMEOUT(!watch, 2000);
        QTest::qWait(50);
        QCOMPARE(seen, QStringList{"stop"});
        GstMiniPtr<GstMessage> left(gst_bus_pop(bus.get()));
        QVERIFY(left);
        QCOMPARE(nameOf(left.get()), QString("after"));
    }

    void signalConnectionEndsWithItsOwner() {
        GstPtr<GstElement> sink = makeElement("fakesink");
        QVERIFY(sink);
        int count = 0;
        {
            SignalConnection connection(sink.get(), "notify::sync", G_CALLBACK(countNotify),
                                        &count);
            QVERIFY(connection.connected());
            g_object_set(sink.get(), "sync", TRUE, nullptr);
            QCOMPARE(count, 1);
            SignalConnection moved = std::move(connection); // still one connection
            QVERIFY(!connection.connected());
            g_object_set(sink.get(), "sync", FALSE, nullptr);
            QCOMPARE(count, 2);
        }
        g_object_set(sink.get(), "sync", TRUE, nullptr);
        QCOMPARE(count, 2);
    }

    void overrides_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("overrides");
        QTest::addColumn<bool>("bad");
        QTest::addColumn<QString>("factory"); // of the element handed out
        QTest::newRow("unset") << QByteArray() << false << false << "";
        QTest::newRow("blank") << QByteArray("  ") << false << false << "";
        QTest::newRow("one element") << QByteArray("fakesink sync=true") << true << false << "bin";
        QTest::newRow("a chain") << QByteArray("audioconvert ! fakesink") << true << false << "bin";
        QTest::newRow("unknown element")
            << QByteArray("nosuchsinkelement") << true << true << "fakesink";
        QTest::newRow("bad syntax") << QByteArray("fakesink ! !") << true << true << "fakesink";
        QTest::newRow("partly parsed")
            << QByteArray("audioconvert ! nosuchsinkelement") << true << true << "fakesink";
    }

    // Unset or blank: no override. Bad: a clocked fakesink and one warning per bad value, the
    // same for sound and video.
    void overrides() {
        QFETCH(QByteArray, value);
        QFETCH(bool, overrides);
        QFETCH(bool, bad);
        QFETCH(QString, factory);
        QTest::failOnWarning(QRegularExpression("is not a usable")); // beyond the one expected
        for (const Output output : {Output::Audio, Output::Video}) {
            const char* variable = overrideVariable(output);
            if (value.isNull())
                qunsetenv(variable);
            else
                qputenv(variable, value);
            if (bad)
                QTest::ignoreMessage(
                    QtWarningMsg,
                    QRegularExpression(QString("^zarvi: %1=\".*\" is not a usable").arg(variable)));
            for (int attempt = 0; attempt < 2; ++attempt) { // the second is not told again
                const std::optional<OverrideSink> sink = overrideSink(output);
                QCOMPARE(sink.has_value(), overrides);
                if (!sink) continue;
                GstPtr<GstElement> element(GST_ELEMENT(gst_object_ref_sink(sink->element)));
                QVERIFY(element);
                QCOMPARE(sink->error.empty(), !bad);
                if (bad) {
                    QCOMPARE(factoryOf(element.get()), factory);
                    gboolean sync = FALSE;
                    g_object_get(element.get(), "sync", &sync, nullptr);
                    QVERIFY(sync); // keeps real-time pace
                    QCOMPARE(sink->description, std::string("fakesink"));
                } else {
                    QVERIFY(GST_IS_BIN(element.get()));
                    QCOMPARE(sink->description, value.toStdString());
                }
            }
            qputenv(variable, "fakesink sync=true");
        }
    }
};

QTEST_GUILESS_MAIN(GstGlueTest)
#include "test_gst.moc"
