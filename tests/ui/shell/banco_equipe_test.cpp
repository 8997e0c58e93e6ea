// The team database dialog and the move of the program onto the chosen
// database: an address that is not one, a server that does not answer (the
// program stays on its database), back to the local file.

#include "ui/Janelas.h"
#include "ui/shell/frmBancoEquipe.h"

using namespace vlme;

namespace {

using BancoEquipe = teste::Janelas;

// Port 1 of the loopback refuses at once. The password is never shown.
const QString Recusado = "postgresql://vlme:segredo@127.0.0.1:1/vlme?connect_timeout=2";
const QString Visivel = "postgresql://vlme@127.0.0.1:1/vlme?connect_timeout=2";

TEST_F(BancoEquipe, TestarDizOQueHouveEOKSoAceitaUmEndereco) {
    ui::frmBancoEquipe f("postgresql://ana@servidor/vlme", {}, usuario);
    f.txtURL->setText("servidor:5432");
    f.cmdTestar->click();
    f.cmdOk->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    f.cmdLocal->click();
    f.cmdTestar->click();
    f.txtURL->setText(Recusado);
    f.cmdTestar->click();
    const QStringList r = usuario.resumos();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], r[1]);
    EXPECT_TRUE(r[0].startsWith("!|Banco de dados da equipe|\"servidor:5432\" não é um endereço"));
    EXPECT_TRUE(r[2].startsWith("i|Banco de dados da equipe|Sem endereço, o programa usa"));
    EXPECT_TRUE(r[3].startsWith("x|Banco de dados da equipe|Não foi possível abrir o banco de "
                                "dados do servidor " +
                                Visivel + ": o servidor não respondeu."))
        << r[3].toStdString();
    EXPECT_TRUE(r[3].contains("\n\nDetalhe técnico: ") && !r[3].contains("segredo")) << r[3];
    f.cmdOk->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.url(), Recusado);
}

TEST_F(BancoEquipe, ServidorQueNaoRespondeDeixaOProgramaNoArquivo) {
    ui::mdiPrincipal principal(programa, usuario);
    principal.mostraBanco();
    const QString local = principal.lblBanco->text();
    EXPECT_FALSE(principal.trocaBanco(Recusado, {}));
    const QStringList r = usuario.resumos();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("x|ERRO|Não foi possível abrir")) << r[0].toStdString();
    EXPECT_EQ(r[1], "i|Banco de dados da equipe|O programa continua no banco de dados anterior.");
    EXPECT_TRUE(programa.banco.aberto() && !programa.banco.servidor());
    EXPECT_EQ(programa.urlBanco, QString());
    EXPECT_EQ(principal.lblBanco->text(), local);
    EXPECT_EQ(principal.windowTitle(), "Declaração do VLM-E");

    // At start-up: the question names both databases, Não by default; on
    // the local file, the title says so.
    store::Banco banco;
    usuario.mensagens.clear();
    usuario.responde(base::Resposta::Sim);
    ASSERT_TRUE(shell::AbreBancoEscolhido(programa.pasta, Recusado, banco, usuario, true));
    const QString pergunta = usuario.resumos().join('\n');
    EXPECT_TRUE(pergunta.startsWith("?||Não foi possível abrir o banco de dados do servidor " +
                                    Visivel + ": o servidor não respondeu."))
        << pergunta;
    EXPECT_TRUE(pergunta.contains("\n\nDeseja trabalhar agora no arquivo local " +
                                  QDir::toNativeSeparators(programa.pasta + "/VLM.MDB") +
                                  ", em vez do banco de dados da equipe " + Visivel +
                                  "? O que for gravado no arquivo local não chega à "
                                  "equipe.\n\nDetalhe técnico: "))
        << pergunta;
    EXPECT_TRUE(pergunta.endsWith("|SimNaoPadraoNao"));
    EXPECT_FALSE(pergunta.contains("segredo"));
    principal.mostraBanco(true);
    EXPECT_EQ(principal.windowTitle(),
              "Declaração do VLM-E - arquivo local (o banco da equipe não abriu)");
}

// On the server, a password in the address reaches the status bar in no form.
TEST_F(BancoEquipe, SenhaNaURLNuncaNaBarraDeStatus) {
    if (!teste::NoServidor())
        GTEST_SKIP() << "só no servidor";
    ui::mdiPrincipal principal(programa, usuario);
    ASSERT_TRUE(principal.trocaBanco(
        teste::ComPapel(programa.urlBanco, "ana:segredo") + "&password=segredo", {}));
    EXPECT_TRUE(principal.lblBanco->text().contains("ana@127.0.0.1"));
    EXPECT_FALSE(principal.lblBanco->text().contains("segredo")) << principal.lblBanco->text();
}

} // namespace
