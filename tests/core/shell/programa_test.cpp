// The program shell: commands, calculator, terminal progress, start-up, regional settings.

#include "cli/ProgressoTerminal.h"
#include "shell/BancoEquipe.h"
#include "shell/Calculadora.h"
#include "shell/ConfiguracoesRegionais.h"
#include "shell/CopiaUnica.h"
#include "shell/InformacoesSistema.h"
#include "shell/Inicializacao.h"
#include "shell/Pastas.h"
#include "shell/PastasLembradas.h"
#include "shell/Programa.h"
#include "store/Esquema.h"
#include "support/Teste.h"

#include <QBuffer>

#include <csignal>

using namespace vlme;
using shell::ItemRegional;
using teste::Valores;

// Each command without and with an open statement; while busy those the
// rule covers do nothing; when the user keeps the statement, a command that
// closes it first goes no further.
TEST(Comandos, AondeCadaComandoLeva) {
    for (const QStringList &c : teste::Casos("comandos.tsv"))
        for (const bool ocupado : {false, true})
            for (const int aberta : {0, 1, 2}) { // 2: open, and the user keeps it
                teste::DestinoGravado d;
                d.aberta = aberta;
                d.fechaRecusado = aberta == 2;
                const bool rodou = shell::ExecutaComando(shell::Comando(c[0].toInt()), d, ocupado);
                QString esperado = aberta ? c[3] : c[2];
                if (esperado.startsWith('F'))
                    esperado = "fechaDeclaracao" + (aberta == 2 ? QString() : esperado.mid(1));
                const bool espera = ocupado && c[4] == "1";
                if (espera)
                    esperado.clear();
                EXPECT_EQ(d.chamadas.join(','), esperado) << c[1] << " " << aberta;
                EXPECT_EQ(rodou, !espera) << c[1];
                EXPECT_EQ(d.aberta, aberta == 2 || (aberta && !esperado.startsWith("fecha")));
            }
}

TEST(Calculadora, APrimeiraEncontradaRodaDesligadaDoPrograma) {
    teste::PastaTeste pasta;
    const QString marca = pasta.arquivo("rodou");
    for (const char *nome : {"kcalc", "xcalc"}) {
        QFile f(pasta.arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho ok > '" + marca.toUtf8() + "'\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QStringList caminhos{pasta.caminho()};
    EXPECT_EQ(shell::EncontraCalculadora({"gnome-calculator", "xcalc", "kcalc"}, caminhos),
              pasta.arquivo("xcalc"));
    EXPECT_FALSE(shell::AbreCalculadora({"mate-calc"}, caminhos));
    EXPECT_FALSE(QFile::exists(marca));
    ASSERT_TRUE(shell::AbreCalculadora({"mate-calc", "kcalc"}, caminhos));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000));
}

TEST(ProgressoTerminal, ForaDoTerminalUmaLinhaPorPassoECtrlCSoQuandoPermitido) {
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    cli::ProgressoTerminal p(&saida, false);
    p.abre();
    p.passo("Calculando tamanho");
    p.faixa(0, 3);
    p.valor(2);
    p.passo("Calculando tamanho"); // repeated: not written again
    p.passo("Gravando");
    p.permiteCancelar(false);
    std::raise(SIGINT);
    EXPECT_TRUE(p.unidade()); // a step that cannot be interrupted goes on
    std::raise(SIGINT);
    p.permiteCancelar(true);
    EXPECT_FALSE(p.unidade());
    EXPECT_TRUE(p.cancelado());
    p.fecha();
    EXPECT_EQ(QString::fromUtf8(saida.data()), "Calculando tamanho\nGravando\n");
    p.abre(); // opening again starts without the old cancel
    EXPECT_TRUE(p.unidade());
    EXPECT_FALSE(p.cancelado());
    p.fecha();
}

// The labels and the data folder are pinned by the about window's test.
TEST(InformacoesSistema, VersoesEBancoEmUso) {
    teste::PastaTeste pasta;
    shell::Programa programa;
    programa.versao = "5.0";
    const auto valores = [&] {
        return teste::Mapeia(shell::InformacoesSistema(programa),
                             [](auto &i) { return i.first + "=" + i.second; })
            .join('\n');
    };
    EXPECT_TRUE(valores().contains(
        QRegularExpression("^Programa=VLM-E versão 5.0\n.*\nSQLite=3\\.\\d+\\.\\d+\n.*\nBanco de "
                           "dados=\\(fechado\\)\n")))
        << valores();
    programa.banco.cria(pasta.arquivo("VLM.MDB"));
    programa.banco.abre(pasta.arquivo("VLM.MDB"));
    EXPECT_TRUE(
        valores().contains("Banco de dados=" + QDir::toNativeSeparators(pasta.arquivo("VLM.MDB"))));
}

// Each start that cannot go on says why, naming the file, and leaves it as it was.
TEST(Inicializacao, FalhasNaAberturaDitasAoUsuario) {
    teste::PastaTeste outra; // another program's SQLite file: valid, without our mark
    ASSERT_EQ(teste::Sqlite3(outra.arquivo("outro.db"), "CREATE TABLE agenda (nome TEXT);"), "");
    teste::UsuarioRoteirizado usuario;
    // Opening `pasta` fails and leaves the database closed; what the user was told.
    const auto recusa = [&](const QString &pasta,
                            const shell::CopiaArquivo &copia = shell::CopiaArquivoPadrao) {
        usuario.mensagens.clear();
        store::Banco banco;
        EXPECT_FALSE(shell::AbreBancoPrograma(pasta, banco, usuario, copia));
        EXPECT_FALSE(banco.aberto());
        return usuario.resumos().join('\n');
    };
    for (const auto &[bytes, trecho] :
         {std::pair<std::string, const char *>{"", "está vazio"},
          {teste::LeBytes(outra.arquivo("outro.db")), "de outro programa"}}) {
        teste::PastaTeste pasta;
        teste::GravaBytes(pasta.arquivo("VLM.MDB"), bytes);
        const QString r = recusa(pasta.caminho());
        EXPECT_TRUE(r.contains("|ERRO|") && r.contains(trecho) && r.contains("VLM.MDB")) << r;
        EXPECT_EQ(teste::LeBytes(pasta.arquivo("VLM.MDB")), bytes);
    }

    // The template cannot be copied: the files and the reason, and nothing
    // half-copied left for the next start to trust.
    teste::PastaTeste pasta;
    const QString r =
        recusa(pasta.caminho(), [](const QString &, const QString &para, QString *erro) {
            teste::GravaBytes(para, "SQLite for");
            *erro = "No space left on device";
            return false;
        });
    for (const char *trecho : {"VLME.MOD", "VLM.MDB", "No space left on device"})
        EXPECT_TRUE(r.contains(trecho)) << trecho;
    EXPECT_FALSE(QFileInfo::exists(pasta.arquivo("VLM.MDB")));

    // Open in another program is no failure: the file is shared, and what
    // one saves the other reads.
    teste::BancoTeste aberto;
    {
        store::Banco segundo;
        EXPECT_TRUE(shell::AbreBancoPrograma(aberto.pasta(), segundo, usuario));
        aberto.banco().executa("INSERT INTO VLME (CODIGO_VLM) VALUES ('')");
        EXPECT_EQ(segundo.escalar("SELECT count(*) FROM VLME").toInt(), 1);
    }

    // A probe that fails for another reason.
    {
        store::Banco estranho;
        estranho.cria(pasta.arquivo("VLM.MDB"));
        estranho.abre(pasta.arquivo("VLM.MDB"));
        estranho.executa("DROP TABLE NCM_ITEM");
        estranho.executa("CREATE TABLE NCM_ITEM (CD_NCM_PRODUTO TEXT)");
    }
    EXPECT_EQ(recusa(pasta.caminho()), "-||Erro Inesperado. Código : 1");
}

// As the earlier version left it (casos/layout_anterior.sql).
TEST(Inicializacao, LayoutAnteriorAtualizadoUmaVez) {
    teste::PastaTeste pasta;
    {
        store::Banco banco;
        banco.cria(pasta.arquivo("VLM.MDB"));
        banco.abre(pasta.arquivo("VLM.MDB"));
        for (const QStringList &sql : teste::Casos("layout_anterior.sql"))
            banco.executa(sql[0]);
    }
    teste::UsuarioRoteirizado usuario;
    const QString esquema = "SELECT group_concat(sql, ';') FROM sqlite_master";
    QString depoisDaPrimeira;
    {
        store::Banco banco;
        ASSERT_TRUE(shell::AbreBancoPrograma(pasta.caminho(), banco, usuario));
        EXPECT_FALSE(store::PrecisaAtualizar(banco));
        EXPECT_EQ(Valores(banco, "SELECT NR_VLM_ANTERIOR_VLM, typeof(NR_VLM_ANTERIOR_VLM),"
                                 " quote(CODIGO_VLM), DEN_PRODUTO_VLM, (SELECT type FROM"
                                 " pragma_table_info('VLME') WHERE name = 'NR_VLM_ANTERIOR_VLM')"
                                 " FROM VLME"),
                  "200100123|text|''|Rádio|VARCHAR(10)"); // null codes become ""
        banco.executa("INSERT INTO NCM_ITEM VALUES ('85171231', 'Telefones', 'UN')");
        depoisDaPrimeira = Valores(banco, esquema);
    }
    store::Banco banco;
    ASSERT_TRUE(shell::AbreBancoPrograma(pasta.caminho(), banco, usuario));
    EXPECT_EQ(Valores(banco, esquema), depoisDaPrimeira);
    EXPECT_EQ(Valores(banco, "SELECT count(*) FROM NCM_ITEM"), "1");
    EXPECT_TRUE(usuario.mensagens.empty());
}

// A new database readable by its owner only (its content is pinned by the
// sqlite3 tests); one copy per folder (a second in the same one is pinned by
// the vlme-cli tests); the addresses.
TEST(Inicializacao, BancoNovoCopiaUnicaPorPastaEEnderecos) {
    teste::PastaTeste pasta, outra;
    shell::CopiaUnica primeira(pasta.caminho()), emOutra(outra.caminho());
    ASSERT_TRUE(primeira.obtem());
    EXPECT_TRUE(emOutra.obtem());
    teste::UsuarioRoteirizado usuario;
    store::Banco banco;
    ASSERT_TRUE(shell::AbreBancoPrograma(pasta.caminho(), banco, usuario));
    EXPECT_EQ(QFileInfo(pasta.arquivo("VLM.MDB")).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    EXPECT_TRUE(usuario.mensagens.empty());

    const QString servico = "/scripts/fisco/vlme/diagnostico_vlme.asp";
    EXPECT_EQ(shell::EscolheURLDiagnostico("http://servidor.exemplo/"),
              "http://servidor.exemplo" + servico);
    qputenv("VLME_URL_DIAGNOSTICO", "http://outro:8080");
    EXPECT_EQ(shell::EscolheURLDiagnostico(QString()), "http://outro:8080" + servico);
    qunsetenv("VLME_URL_DIAGNOSTICO");
    EXPECT_TRUE(shell::CaminhoArquivos(pasta.caminho(), 2147483647).endsWith("VLME2147483647"));
}

// Settings files typed by hand (casos/regionais_*.ini), copied so they can be corrected.
shell::ConfiguracoesRegionaisIni Regionais(const teste::PastaTeste &pasta, const QString &nome) {
    teste::GravaBytes(pasta.arquivo(nome), teste::LeBytes(teste::DadoTeste("casos/" + nome)));
    return shell::ConfiguracoesRegionaisIni(pasta.arquivo(nome));
}

TEST(ConfiguracoesRegionais, DiferencasListadasNaOrdemECorrigidas) {
    teste::PastaTeste pasta;
    // Any case of the date letters; the date separator is read but never compared.
    EXPECT_EQ(shell::ConfiguracoesDiferentes(Regionais(pasta, "regionais_a.ini")), QStringList());
    EXPECT_EQ(
        shell::ConfiguracoesDiferentes(Regionais(pasta, "regionais_b.ini")),
        QString::fromStdString(teste::LeBytes(teste::DadoTeste("casos/regionais_diferentes.txt")))
            .split('\n', Qt::SkipEmptyParts));
    {
        // A comma written by hand is not a list to the ini reader.
        auto r = Regionais(pasta, "regionais_c.ini");
        const QStringList linhas = shell::ConfiguracoesDiferentes(r);
        ASSERT_EQ(linhas, QStringList({"- O formato da data deve ser 'dd/MM/aaaa'."}));
        EXPECT_EQ(shell::PerguntaConfiguracoes(linhas).toStdString(),
                  teste::LeBytes(teste::DadoTeste("casos/pergunta_regionais.txt")));
        shell::CorrigeConfiguracoes(r);
    }
    shell::ConfiguracoesRegionaisIni relida(pasta.arquivo("regionais_c.ini"));
    EXPECT_TRUE(shell::ConfiguracoesDiferentes(relida).isEmpty());
    QString valores;
    for (int i = 0; i <= int(ItemRegional::FormatoDataCurta); ++i)
        valores += relida.le(ItemRegional(i));
    EXPECT_EQ(valores, ",.,./dd/MM/aaaa");
}

// Each kind of import file opens where the user last took one, in a later run
// too; none yet, a cancel or a folder that has gone give the home folder.
TEST(PastasLembradas, CadaTipoNaUltimaPastaEscolhida) {
    using shell::TipoArquivo;
    teste::PastaTeste pasta;
    const QString ini = pasta.arquivo("pastas.ini");
    const QString empresa = pasta.arquivo("empresa"), tabelas = pasta.arquivo("empresa/tabelas");
    ASSERT_TRUE(QDir().mkpath(tabelas));
    {
        shell::PastasLembradas p(ini);
        EXPECT_EQ(p.pasta(TipoArquivo::Declaracao), QDir::homePath());
        p.lembra(TipoArquivo::Declaracao, empresa + "/vlme.txt");
        p.lembra(TipoArquivo::TabelaNCM, tabelas + "/ncm.txt");
        p.lembra(TipoArquivo::TabelaUnidades, {});
    }
    const shell::PastasLembradas depois(ini);
    EXPECT_EQ(depois.pasta(TipoArquivo::Declaracao), empresa);
    EXPECT_EQ(depois.pasta(TipoArquivo::TabelaNCM), tabelas);
    EXPECT_EQ(depois.pasta(TipoArquivo::TabelaUnidades), QDir::homePath());
    QDir(tabelas).removeRecursively();
    EXPECT_EQ(depois.pasta(TipoArquivo::TabelaNCM), QDir::homePath());

    QStringList doPrograma;
    for (const char *nome :
         {"VLM.MDB", "vlm.mdb", "VLM.MDB-wal", "VLM.MDB-shm", "VLM.lock", "VLME.MOD",
          "VLME.MOD-journal", "VLM.MDB.txt", "VLME0000000001", "declaracao.txt", "copia.BAK"})
        if (shell::ArquivoDoPrograma(nome))
            doPrograma << nome;
    EXPECT_EQ(doPrograma.join(' '),
              "VLM.MDB vlm.mdb VLM.MDB-wal VLM.MDB-shm VLM.lock VLME.MOD VLME.MOD-journal");
}

// The option, then VLME_BANCO, then the setting (which never holds the
// password: Equipe.SenhaNuncaMostradaNemGuardada); the session's password
// goes into the address only in memory.
TEST(BancoLembrado, PrecedenciaESenhaSoNaMemoria) {
    teste::PastaTeste pasta;
    const QString ini = pasta.arquivo("banco.ini");
    shell::BancoLembrado lembrado(ini);
    EXPECT_EQ(lembrado.url(), QString());
    const QString url = "postgresql://ana@servidor:5433/vlme?sslmode=require";
    EXPECT_EQ(shell::URLComSenha(url, "s3nh@"),
              "postgresql://ana:s3nh%40@servidor:5433/vlme?sslmode=require");
    EXPECT_EQ(shell::URLComSenha(url, {}), url);

    qunsetenv("VLME_BANCO");
    EXPECT_EQ(shell::EscolheBanco({}, url), url);
    EXPECT_EQ(shell::EscolheBanco("postgresql://opcao/x", url), "postgresql://opcao/x");
    qputenv("VLME_BANCO", "postgresql://ambiente/x");
    EXPECT_EQ(shell::EscolheBanco({}, url), "postgresql://ambiente/x");
    qunsetenv("VLME_BANCO");
    lembrado.lembra(url);
    lembrado.lembra({});
    EXPECT_EQ(shell::EscolheBanco({}, shell::BancoLembrado(ini).url()), QString());
}
