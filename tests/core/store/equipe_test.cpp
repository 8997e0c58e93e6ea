// The team database as an office sets it up: the README's recipe (the test
// server is made by it), each role of it at work, each failure to open told
// by its cause, and a password never shown nor kept.

#include "shell/BancoEquipe.h"
#include "store/Reservas.h"
#include "store/servidor/UrlServidor.h"
#include "support/Teste.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

using namespace vlme;
using teste::Execucao;
using teste::Roda;

namespace {

const QString Aviso = "Aviso: o endereço do banco da equipe traz uma senha";

QString Porta(const QString &url) {
    return "127.0.0.1:" + QString::number(QUrl(url).port());
}

// vlme-cli on the server at `url`, in a folder of its own.
Execucao NoServidor(const QString &url, const QStringList &comando) {
    teste::PastaTeste pasta;
    return Roda(pasta.caminho(), QStringList{"--banco", url} + comando);
}

} // namespace

// Every form a password takes is cut from what is shown or kept; the rest of
// the address stays as it was typed.
TEST(Equipe, SenhaNuncaMostradaNemGuardada) {
    const std::pair<const char *, const char *> casos[] = {
        {"postgresql://ana:s%40gredo@srv:5433/vlme?sslmode=require",
         "postgresql://ana@srv:5433/vlme?sslmode=require"},
        {"postgresql://ana@srv/vlme?password=segredo&sslmode=verify-full",
         "postgresql://ana@srv/vlme?sslmode=verify-full"},
        {"postgres://ana:x@srv/vlme?sslmode=require&password=segredo",
         "postgres://ana@srv/vlme?sslmode=require"},
        {"host=srv password='se gredo' dbname=vlme", "host=srv dbname=vlme"},
        {"postgresq://ana:segredo@srv/vlme", "postgresq://ana@srv/vlme"},
        {"postgresql://ana@srv/vlme?options=-c%20search_path%3Dx",
         "postgresql://ana@srv/vlme?options=-c%20search_path%3Dx"}};
    teste::PastaTeste pasta;
    const QString ini = pasta.arquivo("banco.ini");
    for (const auto &[url, visivel] : casos) {
        EXPECT_EQ(store::servidor::URLVisivel(url), visivel);
        EXPECT_EQ(store::servidor::TemSenha(url), QString(url) != visivel) << url;
        shell::BancoLembrado(ini).lembra(url);
        EXPECT_EQ(shell::BancoLembrado(ini).url(), visivel);
        EXPECT_EQ(teste::LeBytes(ini).find("gredo"), std::string::npos) << url;
    }
}

// A table of addresses, each with the start of what vlme-cli says (after
// the warning, once, when the address carries a password): what is wrong
// with the address, or, after the address without its password, why the
// server refused it. The server's own text comes only then, as a detail.
TEST(Equipe, CadaFalhaDeAberturaDizACausa) {
    if (!teste::NoServidor())
        GTEST_SKIP() << "só no servidor";
    const QString p = Porta(qEnvironmentVariable("VLME_TESTE_URL"));
    teste::ServidorProprio ssl(true);
    const QString s = Porta(ssl.url());
    const QString url = "postgresql://ana@" + p + "/vlme";
    const QString nome = "\" não é um endereço do banco da equipe: ";
    // The right authority, another name than the certificate's.
    const QString outroNome = "postgresql://ana@localhost:" + s.section(':', 1) +
                              "/vlme?sslmode=verify-full&sslrootcert=" + ssl.certificado();
    struct Caso {
        QString url, inicio;
        bool abriria = true;
    };
    const Caso casos[] = {
        {"servidor:5432", "\"servidor:5432" + nome + "falta o começo postgresql://", false},
        {"host=srv password=segredo dbname=vlme", "\"host=srv dbname=vlme" + nome, false},
        {"postgresq://ana:segredo@" + p + "/vlme",
         "\"postgresq://ana@" + p + "/vlme" + nome + "ele começa por postgresq:// em vez", false},
        {url + "?sslmod=require&password=segredo",
         "O endereço do banco da equipe tem o parâmetro \"sslmod\", que o PostgreSQL", false},
        {url + "?sslmode=requir", "O endereço do banco da equipe pede sslmode=requir", false},
        {"postgresql://vlme_dono:segredo@" + p + "/vlmx",
         "o servidor respondeu, mas não tem um banco de dados chamado \"vlmx\"."},
        // The recipe's pg_hba.conf lets a clerk into the team's database only.
        {"postgresql://ana@" + p + "/vlmx",
         "o servidor recusou o usuário \"ana\" no banco de dados \"vlmx\": esse usuário não"},
        {"postgresql://anna@" + p + "/vlme?password=segredo",
         "o servidor recusou o usuário \"anna\" no banco de dados \"vlme\""},
        {url + "?sslmode=require", "o endereço pede uma conexão protegida (sslmode=require), "
                                   "mas o servidor não oferece SSL."},
        {"postgresql://ana@127.0.0.1:1/vlme", "o servidor não respondeu."},
        {outroNome, "o certificado do servidor não é de confiança"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.url.toStdString());
        const Execucao r = NoServidor(caso.url, {"--json", "listar"});
        EXPECT_EQ(r.status, 3);
        const bool senha = caso.url.contains("segredo");
        EXPECT_EQ(r.erro.count(Aviso), senha ? 1 : 0) << r.erro;
        const QString mensagem = senha ? r.erro.section('\n', 1) : r.erro;
        const QString inicio = caso.abriria
                                   ? "Não foi possível abrir o banco de dados do servidor " +
                                         store::servidor::URLVisivel(caso.url) + ": " + caso.inicio
                                   : caso.inicio;
        EXPECT_TRUE(mensagem.startsWith(inicio)) << mensagem;
        EXPECT_EQ(mensagem.contains("\n\nDetalhe técnico: "), caso.abriria);
        const QString json =
            QJsonDocument::fromJson(r.saida.toUtf8()).object().value("mensagem").toString();
        EXPECT_EQ(json + '\n', mensagem);
        EXPECT_FALSE((r.erro + r.saida).contains("segredo"));
    }
    // The same server, its certificate's name and authority: the owner's
    // first start makes the tables, and the clerk works on them.
    const QString certo = "@" + s + "/vlme?sslmode=verify-full&sslrootcert=" + ssl.certificado();
    EXPECT_EQ(NoServidor("postgresql://vlme_dono" + certo, {"listar"}).status, 0);
    EXPECT_EQ(NoServidor("postgresql://ana" + certo, {"listar"}).status, 0);
}

// The recipe in the README is the one the test server was made by; its
// clerks and the company's service account run every command with the
// rights it gives, and a role short of one is told which.
TEST(Equipe, ReceitaDoManualBastaAEscrivaesEAoServico) {
    if (!teste::NoServidor())
        GTEST_SKIP() << "só no servidor";
    QFile receita(QStringLiteral(VLME_SERVIDOR_TESTE).section('/', 0, -2) + "/equipe.sql");
    QFile leiame(QStringLiteral(VLME_SERVIDOR_TESTE).section('/', 0, -3) + "/README.md");
    ASSERT_TRUE(receita.open(QIODevice::ReadOnly) && leiame.open(QIODevice::ReadOnly));
    EXPECT_TRUE(leiame.readAll().contains("```sql\n" + receita.readAll() + "```\n"));
    const QString url = teste::NovoEsquemaServidor();
    // One command a line, its arguments split at '|'.
    const QString comandos =
        "importar|{D}importacao/duas_declaracoes.txt\nlistar\nverificar|1\n"
        "resumo|1\ngerar|1\ncopiar|1\nbackup|1|{P}/c.BAK\nrestaurar|{P}/c.BAK\n"
        "imprimir|1|{P}/d.pdf\nregistrar-entrega|1|77|--recepcao|05/01/2024 "
        "10:15:00\n--url-diagnostico|http://127.0.0.1:1|diagnosticar|2\n"
        "tabela-ncm|{D}tabelas/ncm.txt\ntabela-unidades|{D}tabelas/unidades.txt"
        "\nexcluir|2\nmigrar|{U}";
    for (const char *papel : {"bruno", teste::PapelServico}) {
        SCOPED_TRACE(papel);
        teste::PastaTeste pasta;
        const QString seu = teste::ComPapel(teste::NovoEsquemaServidor(), papel);
        for (QString comando : comandos.split('\n')) {
            comando.replace("{D}", teste::DadoTeste("")).replace("{P}", pasta.caminho());
            const Execucao r = Roda(pasta.caminho(), QStringList{"--banco", seu} +
                                                         comando.replace("{U}", seu).split('|'));
            // No diagnostic server answers: that is told apart from a right missing.
            EXPECT_TRUE(r.status <= 1 || comando.startsWith("--url"))
                << comando << ": " << r.status << r.erro;
            EXPECT_FALSE(r.erro.contains("permissão") || r.erro.contains("direito")) << r.erro;
        }
    }

    store::Banco dono;
    dono.abreServidor(teste::ComPapel(url, teste::PapelDono));
    dono.executa("REVOKE UPDATE ON VLME FROM vlme_equipe");
    const Execucao sem = NoServidor(url, {"listar"});
    EXPECT_EQ(sem.status, 3);
    EXPECT_TRUE(sem.erro.contains(": o usuário \"ana\" do servidor não tem o direito UPDATE na "
                                  "tabela VLME. Peça ao administrador"))
        << sem.erro;

    // An empty database: only its owner makes the tables; a clerk's start
    // leaves it empty.
    const QString vazio = teste::NovoEsquemaServidor(true);
    const Execucao primeiro = NoServidor(teste::ComPapel(vazio, "ana"), {"listar"});
    EXPECT_EQ(primeiro.status, 3);
    EXPECT_TRUE(primeiro.erro.contains(": o banco de dados está vazio, e o usuário \"ana\" não "
                                       "pode criar nele as tabelas do VLM-E"))
        << primeiro.erro;
    store::Banco banco;
    banco.abreServidor(vazio);
    EXPECT_EQ(NoServidor(teste::ComPapel(vazio, "ana"), {"listar"}).status, 0);
}

// The holder rows of reservations whose session ended go with the next
// reservation, whichever statement they were for.
TEST(Equipe, ReservasDeSessoesAcabadasSaem) {
    if (!teste::NoServidor())
        GTEST_SKIP() << "só no servidor";
    teste::BancoTeste base;
    store::Banco &banco = base.banco();
    const int a = teste::ConstrutorDeclaracao(banco).geral();
    const int b = teste::ConstrutorDeclaracao(banco).geral();
    {
        store::Banco outro;
        base.abreOutra(outro);
        store::Reserva dele(outro, a);
    }
    const auto soAMinha = [&] {
        store::Reserva minha(banco, b);
        return teste::ContaLinhas(banco, "RESERVA_VLME") == 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(soAMinha, 5000));
}
