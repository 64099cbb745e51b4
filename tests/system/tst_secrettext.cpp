/*
 * Runs three tables of examples through the functions that mask passwords before text is shown.
 * The first judges by a name alone whether its value is secret, the second masks a value with the
 * help of its name, and the third masks secrets inside a whole command line. Qt Test calls each
 * _data slot first and then runs the slot of the same name once per row, so a row is a complete
 * case. The expected texts are built from hiddenSecret(), so this program does not depend on how
 * the mask looks.
 */
#include "system/engine/SecretText.h"

#include <QTest>

// The one rule by which the environment, startup and registry views hide secrets.
class SecretTextTest : public QObject
{
    Q_OBJECT

private slots:
    void namesThatHoldSecrets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        // The match ignores case and does not need a separator: "clientSecret" and "PGPASSFILE"
        // count as well as "DB_PASS" and "ssh-key". Leading dashes do no harm either, since option
        // names go by the same rule.
        for (const char* name : {"DB_PASS", "DB_PASSWORD", "MYSQL_PWD", "GITHUB_AUTH", "api_password", "NPM_TOKEN",
                                 "AWS_SECRET_ACCESS_KEY", "ssh-key", "Credentials.File", "HTTP_AUTHORIZATION",
                                 "--api-token", "clientSecret", "PGPASSFILE"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // PWD and OLDPWD hold folders, so "PWD" alone must not match although "MYSQL_PWD" does.
        // DATABASE_URL and HTTPS_PROXY are not secret by name, because valuesAsShown expects just
        // the password within their URL to be masked.
        for (const char* name : {"PATH", "HOME", "LANG", "PWD", "OLDPWD", "EDITOR", "DATABASE_URL", "HTTPS_PROXY",
                                 "--port", ""})
            QTest::newRow(*name ? name : "(empty)") << QString::fromLatin1(name) << false;
    }
    void namesThatHoldSecrets()
    {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(isSecretName(name), secret);
    }

    void valuesAsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        const QString hidden = hiddenSecret();
        QTest::newRow("secret name hides all") << "DB_PASS" << "hunter2" << hidden;
        QTest::newRow("registry value name") << "api_password" << "hunter2" << hidden;
        // An empty value gets no mask, so the reader can still tell an unset secret from one that
        // is set.
        QTest::newRow("empty secret stays empty") << "NPM_TOKEN" << "" << "";
        QTest::newRow("database URL") << "DATABASE_URL" << "postgres://app:s3cret@db:5432/main"
                                      << "postgres://app:" + hidden + "@db:5432/main";
        QTest::newRow("proxy URL") << "HTTPS_PROXY" << "https://u:pw@proxy.example:3128"
                                   << "https://u:" + hidden + "@proxy.example:3128";
        QTest::newRow("URL without a password") << "HTTPS_PROXY" << "http://u@proxy:3128" << "http://u@proxy:3128";
        // A colon and a later at sign do not make a password: the slash after 8080 ends the host
        // part, so "8080/a" must not be masked.
        QTest::newRow("port and an at in the path") << "REPO" << "https://host:8080/a@b" << "https://host:8080/a@b";
        // Masking has to go on after the first match, or "y" in the second URL would stay
        // readable.
        QTest::newRow("two URLs in a list") << "MIRRORS" << "ftp://a:x@h1 ftp://b:y@h2"
                                           << "ftp://a:" + hidden + "@h1 ftp://b:" + hidden + "@h2";
        QTest::newRow("plain value") << "PATH" << "/usr/bin:/bin" << "/usr/bin:/bin";
    }
    void valuesAsShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(shownValueOf(name, value), shown);
    }

    void commandLinesAsShown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown");
        const QString hidden = hiddenSecret();
        // The mask ends before the closing quote. Taking the rest of the word whole would swallow
        // the quote and change how the command reads.
        QTest::newRow("bearer header in quotes")
            << "curl -H \"Authorization: Bearer abc.def\" https://api" << "curl -H \"Authorization: Bearer " + hidden + "\" https://api";
        QTest::newRow("basic header") << "curl -H 'Authorization: Basic dXM6cHc=' x"
                                      << "curl -H 'Authorization: Basic " + hidden + "' x";
        // Without a scheme such as Bearer or Basic, the one word after the header name is the
        // secret, and "more" stays.
        QTest::newRow("bare header value") << "tool Authorization: xyz more" << "tool Authorization: " + hidden + " more";
        QTest::newRow("bearer alone") << "tool --header Bearer t0k" << "tool --header Bearer " + hidden;
        QTest::newRow("URL with a password") << "rsync https://u:pw@host/x ." << "rsync https://u:" + hidden + "@host/x .";
        QTest::newRow("--pass and its value") << "vpn --pass X --up" << "vpn --pass " + hidden + " --up";
        QTest::newRow("-p and its value") << "mysql -u root -p X db" << "mysql -u root -p " + hidden + " db";
        QTest::newRow("--password=") << "tool --password=hunter2 -v" << "tool --password=" + hidden + " -v";
        QTest::newRow("--auth and its value") << "agent --auth abc" << "agent --auth " + hidden;
        QTest::newRow("a variable set before") << "env MYSQL_PWD=x tool" << "env MYSQL_PWD=" + hidden + " tool";
        QTest::newRow("a quoted variable") << "sh -c 'DB_PASS=x run'" << "sh -c 'DB_PASS=" + hidden + " run'";
        QTest::newRow("nothing secret") << "tool --name=me --port 80" << "tool --name=me --port 80";
        QTest::newRow("a secret option last") << "tool --password" << "tool --password";
        // With the value attached, just the letter of the option stays: "-phunter2" becomes "-p"
        // and the mask, while "-uroot" has no colon and so no password.
        QTest::newRow("-p with its password attached") << "mysql -uroot -phunter2 db"
                                                      << "mysql -uroot -p" + hidden + " db";
        QTest::newRow("sshpass -p attached") << "sshpass -phunter2 ssh host" << "sshpass -p" + hidden + " ssh host";
        QTest::newRow("openssl -pass apart") << "openssl enc -pass pass:x -in f" << "openssl enc -pass " + hidden + " -in f";
        QTest::newRow("-u user:password") << "curl -u admin:s3cr3t https://h" << "curl -u admin:" + hidden + " https://h";
        QTest::newRow("--user user:password") << "curl --user admin:s3cr3t x" << "curl --user admin:" + hidden + " x";
        QTest::newRow("--user=user:password") << "curl --user=admin:s3cr3t x" << "curl --user=admin:" + hidden + " x";
        QTest::newRow("-u attached user:password") << "curl -uadmin:s3cr3t x" << "curl -uadmin:" + hidden + " x";
        QTest::newRow("-u user alone") << "curl -u admin x" << "curl -u admin x";
        QTest::newRow("quoted value after a secret option") << "tool --secret \"two words\" -v"
                                                           << "tool --secret \"" + hidden + "\" -v";
        QTest::newRow("quoted value after =") << "tool --pass=\"a b\" -v" << "tool --pass=\"" + hidden + "\" -v";
        // The password runs to the last at sign before the path. Stopping at the first one would
        // leave "ss" of "p@ss" on show.
        QTest::newRow("URL password holding an at") << "fetch https://u:p@ss@host/x" << "fetch https://u:" + hidden + "@host/x";
        // The line is masked in place. Splitting it into words and joining them again would lose
        // the runs of spaces.
        QTest::newRow("spaces kept") << "a  --pass   X  b" << "a  --pass   " + hidden + "  b";
    }
    void commandLinesAsShown()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        QCOMPARE(shownCommandLine(command), shown);
    }
};

QTEST_GUILESS_MAIN(SecretTextTest)
#include "tst_secrettext.moc"
