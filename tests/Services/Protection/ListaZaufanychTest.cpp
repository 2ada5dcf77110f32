/*
 * Checks a persistent list of trusted keys through its public calls and through the raw value it
 * leaves in the settings. Each test gets its own scoped settings and a clock it can move, so entry
 * dates are exact. Tests either add entries and inspect the stored JSON, or plant JSON and see how
 * the list reads it. The last test covers the shared instance, which follows whichever scoped
 * settings are active.
 */
#include "Services/Protection/ListaZaufanych.h"

#include "support/ScopedTestSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <gtest/gtest.h>

namespace
{

// Tests read and write the value directly under this name, so it has to equal the one the list
// uses.
const QString key = QStringLiteral("orvelune.ochrona.zaufane");

// 2001-01-01 00:00:00 UTC and a few seconds after it.
QDateTime at(double seconds)
{
    // Rounds to whole milliseconds by truncation: 100.25 becomes 978307300250. Inputs in halves
    // and quarters are exact in binary, so equality checks on dates hold.
    return QDateTime::fromMSecsSinceEpoch(978'307'200'000 + qint64(seconds * 1000), Qt::UTC);
}

class ListaZaufanychTest : public ::testing::Test
{
protected:
    ScopedTestSettings settings;
    double now = 100.25;
    // Must come after settings, whose object it points to. The clock reads now on each call, so
    // assigning to now between two additions gives them different dates.
    ListaZaufanych lista { &*settings, [this] { return at(now); } };

    // Bypasses the list, which allows entries that dodaj would not write.
    void store(const QByteArray& json) { settings->setValue(key, json); }
    std::optional<QVariant> stored() const { return settings->value(key); }
    QJsonArray storedArray() const
    {
        const auto value = stored();
        // A missing value, broken JSON and a non-array all give an empty array, so tests that care
        // about the difference use stored() instead.
        return value ? QJsonDocument::fromJson(value->toByteArray()).array() : QJsonArray {};
    }
};

TEST_F(ListaZaufanychTest, AnEmptyStoreTrustsNothing)
{
    EXPECT_TRUE(lista.wszystkie().isEmpty());
    EXPECT_FALSE(lista.zaufany(QStringLiteral("plik:/Applications/X.app/Contents/MacOS/X")));
    // Reading must not create the value.
    EXPECT_FALSE(stored());
}

TEST_F(ListaZaufanychTest, AnEmptyKeyIsNeverAddedNorTrusted)
{
    lista.dodaj(QString(), QStringLiteral("nic"));
    EXPECT_FALSE(stored());

    // A planted entry with an empty key is still listed, but it is not trusted: the lookup refuses
    // empty keys itself instead of relying on dodaj having kept them out.
    store(R"([{"klucz":"","opis":"pusty","dodano":5}])");
    ASSERT_EQ(lista.wszystkie().size(), 1);
    EXPECT_FALSE(lista.zaufany(QString()));
}

TEST_F(ListaZaufanychTest, AddingAKeyAgainReplacesItsEntryAndMakesItTheNewest)
{
    now = 10;
    lista.dodaj(QStringLiteral("a"), QStringLiteral("pierwszy"));
    now = 20;
    lista.dodaj(QStringLiteral("b"), QStringLiteral("drugi"));
    now = 30;
    lista.dodaj(QStringLiteral("a"), QStringLiteral("znowu"));

    // Adding a at 30 drops its entry from 10 along with the old description, so two entries remain
    // and a moves ahead of b at 20.
    EXPECT_EQ(lista.wszystkie(),
        (QList<ListaZaufanych::Pozycja> { { QStringLiteral("a"), QStringLiteral("znowu"), at(30) },
            { QStringLiteral("b"), QStringLiteral("drugi"), at(20) } }));
    EXPECT_TRUE(lista.zaufany(QStringLiteral("a")));
    EXPECT_TRUE(lista.zaufany(QStringLiteral("b")));
    EXPECT_FALSE(lista.zaufany(QStringLiteral("c")));
}

TEST_F(ListaZaufanychTest, EntriesComeNewestFirstAndEqualDatesInTheirStoredOrder)
{
    // Date 9 puts y first; x and z tie at 7.5 and keep their stored order, which needs a stable
    // sort.
    store(R"([{"klucz":"x","opis":"1","dodano":7.5},{"klucz":"y","opis":"2","dodano":9},)"
          R"({"klucz":"z","opis":"3","dodano":7.5}])");
    QStringList keys;
    for (const ListaZaufanych::Pozycja& pozycja : lista.wszystkie())
        keys << pozycja.klucz;
    EXPECT_EQ(keys, (QStringList { "y", "x", "z" }));
}

TEST_F(ListaZaufanychTest, TheStoredFormIsCompactJsonWithSecondsSinceTheReferenceDate)
{
    now = 1234.5;
    lista.dodaj(QStringLiteral("siec:hosts:ads.example"), QStringLiteral("ads.example"));
    const auto value = stored();
    ASSERT_TRUE(value);
    // The type matters as well as the content, since the same JSON stored as text is rejected on
    // reading.
    ASSERT_EQ(value->typeId(), QMetaType::QByteArray);
    const QByteArray bytes = value->toByteArray();
    EXPECT_FALSE(bytes.contains(' ') || bytes.contains('\n')) << bytes.constData();
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array[0].toObject();
    // QJsonObject returns its keys sorted, so this verifies which keys exist, not their order in
    // the bytes.
    EXPECT_EQ(object.keys(), (QStringList { "dodano", "klucz", "opis" }));
    EXPECT_EQ(object[QLatin1String("klucz")].toString(), QStringLiteral("siec:hosts:ads.example"));
    EXPECT_EQ(object[QLatin1String("opis")].toString(), QStringLiteral("ads.example"));
    EXPECT_DOUBLE_EQ(object[QLatin1String("dodano")].toDouble(), 1234.5);
}

TEST_F(ListaZaufanychTest, TheReaderAcceptsAnyJsonLayoutAndIgnoresFurtherKeys)
{
    // A negative number is a valid date before the 2001 reference: -3.25 lies 3.25 seconds before
    // it.
    store("[ {\n \"opis\" : \"ręczny\", \"inny\": [1], \"dodano\": -3.25, \"klucz\": \"k\" } ]");
    EXPECT_EQ(lista.wszystkie(),
        (QList<ListaZaufanych::Pozycja> {
            { QStringLiteral("k"), QStringLiteral("ręczny"), at(-3.25) } }));
}

TEST_F(ListaZaufanychTest, AnUnreadableStoredValueReadsAsEmptyAndTheNextAddStartsAfresh)
{
    struct Case {
        const char* name;
        QVariant value;
    };
    // One bad entry invalidates the whole list: in the first case a is well formed, yet it is not
    // trusted because b lacks its date.
    const Case cases[] = {
        { "an entry without dodano",
            QByteArray(R"([{"klucz":"a","opis":"x","dodano":1},{"klucz":"b","opis":"y"}])") },
        { "dodano as text", QByteArray(R"([{"klucz":"a","opis":"x","dodano":"1"}])") },
        { "klucz as a number", QByteArray(R"([{"klucz":1,"opis":"x","dodano":1}])") },
        { "not JSON", QByteArray("[{") },
        { "an object, not an array", QByteArray(R"({"klucz":"a","opis":"x","dodano":1})") },
        { "an element that is no object", QByteArray(R"([1])") },
        { "a stored text, not data", QStringLiteral(R"([{"klucz":"a","opis":"x","dodano":1}])") },
    };
    for (const Case& c : cases) {
        settings->setValue(key, c.value);
        EXPECT_TRUE(lista.wszystkie().isEmpty()) << c.name;
        EXPECT_FALSE(lista.zaufany(QStringLiteral("a"))) << c.name;
        // Reading leaves the bad value as it was; the next addition is what replaces it, with a
        // list holding just the new entry.
        EXPECT_EQ(stored(), c.value) << c.name;

        lista.dodaj(QStringLiteral("nowy"), QStringLiteral("n"));
        const QJsonArray array = storedArray();
        ASSERT_EQ(array.size(), 1) << c.name;
        EXPECT_EQ(array[0][QLatin1String("klucz")].toString(), QStringLiteral("nowy")) << c.name;
    }
}

TEST_F(ListaZaufanychTest, RemovingRewritesTheListEvenWhenNothingMatched)
{
    // The entry has no dodano, so the list reads as empty. Removing an unrelated key still writes
    // that empty list back, replacing the unreadable value with [].
    store(R"([{"klucz":"a","opis":"x"}])");
    lista.usun(QStringLiteral("b"));
    EXPECT_EQ(stored(), QVariant(QByteArray("[]")));

    now = 1;
    lista.dodaj(QStringLiteral("a"), QStringLiteral("x"));
    lista.dodaj(QStringLiteral("b"), QStringLiteral("y"));
    lista.usun(QStringLiteral("a"));
    ASSERT_EQ(lista.wszystkie().size(), 1);
    EXPECT_EQ(lista.wszystkie()[0].klucz, QStringLiteral("b"));
}

TEST_F(ListaZaufanychTest, ClearingRemovesTheValueAndTheNextAddStartsANewList)
{
    lista.dodaj(QStringLiteral("a"), QStringLiteral("x"));
    lista.wyczysc();
    // Clearing deletes the value itself, unlike usun, which leaves an empty array behind.
    EXPECT_FALSE(stored());
    EXPECT_TRUE(lista.wszystkie().isEmpty());
    lista.dodaj(QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_EQ(storedArray().size(), 1);
}

TEST_F(ListaZaufanychTest, KeysAreWholeTextsCompared)
{
    const QString agent = QStringLiteral("/Users/a/Library/LaunchAgents/com.x.plist");
    lista.dodaj(QStringLiteral("auto:") + agent, QStringLiteral("x"));
    // The prefix belongs to the key, so trusting the path under auto: does not trust the bare
    // path.
    EXPECT_FALSE(lista.zaufany(agent));
    lista.dodaj(ListaZaufanych::kluczRozszerzenia(QStringLiteral("abc")), QStringLiteral("y"));
    EXPECT_TRUE(lista.zaufany(QStringLiteral("rozszerzenie:abc")));
    // A shortened key does not match either. An empty identifier still yields the bare prefix,
    // which is not an empty key.
    EXPECT_FALSE(lista.zaufany(QStringLiteral("rozszerzenie:ab")));
    EXPECT_EQ(ListaZaufanych::kluczRozszerzenia(QString()), QStringLiteral("rozszerzenie:"));
}

TEST_F(ListaZaufanychTest, TheSharedListWorksOnTheProcesssUserDefaults)
{
    ListaZaufanych::shared().dodaj(QStringLiteral("wspólny"), QStringLiteral("w"));
    EXPECT_TRUE(lista.zaufany(QStringLiteral("wspólny")));
    {
        // While this inner scope lives, the shared list sees its empty settings; lista stays bound
        // to the outer ones. Once the scope ends, the shared list works on the outer settings
        // again, so the clearing below removes the value added at the start.
        ScopedTestSettings other;
        EXPECT_FALSE(ListaZaufanych::shared().zaufany(QStringLiteral("wspólny")));
    }
    ListaZaufanych::shared().wyczysc();
    EXPECT_FALSE(stored());
}

} // namespace
