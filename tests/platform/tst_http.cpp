// The HTTP client on its own: what it refuses before any network is asked.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Http.h"

namespace {

// Runs one GET (into the file when one is named) and waits for its end.
lumarest::HttpResult fetch(const QString& url, const QString& fileName = QString()) {
    lumarest::HttpClient client;
    std::optional<lumarest::HttpResult> result;
    QObject::connect(&client, &lumarest::HttpClient::finished,
                     [&result](const lumarest::HttpResult& ended) { result = ended; });
    lumarest::HttpRequest request;
    request.url = url;
    if (fileName.isEmpty())
        client.get(request);
    else
        client.getToFile(request, fileName);
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000));
    return result.value_or(lumarest::HttpResult{});
}

} // namespace

// Would catch: an address of another scheme handed to the network library, which would read a
// local file or speak another protocol.
TEST(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString local = folder.filePath("secret.txt");
    QFile secret(local);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("secret") == 6);
    secret.close();
    for (const QString& url : {"file://" + local, QString("FILE://" + local), QString("ftp://127.0.0.1:9/x"),
                               QString("dict://127.0.0.1:9/x"), QString("gopher://127.0.0.1:9/x")}) {
        SCOPED_TRACE(url.toStdString());
        const lumarest::HttpResult inMemory = fetch(url);
        EXPECT_FALSE(inMemory.succeeded);
        EXPECT_TRUE(inMemory.body.isEmpty());
        const QString target = folder.filePath("copy.txt");
        EXPECT_FALSE(fetch(url, target).succeeded);
        EXPECT_FALSE(QFile::exists(target));
    }
}
