<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Tem a certeza de que pretende apagar permanentemente os itens do lixo?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Não é possível desfazer esta ação.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Esvaziar lixo</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Saia da app e tente novamente.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>Não foi possível alterar “Abrir no início de sessão”</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Não foi possível atualizar a lista de itens de início.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>“Abrir no início de sessão” não está disponível neste computador.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>Não é possível abrir “%1”</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Abrir no %1</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Mostrar no %1</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>Mais 1 no %1</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>Mais %2 no %1</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Permita a automação do %1 para ver o conteúdo do lixo</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Abra no %1 para ver o resto</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 está temporariamente indisponível</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Não é possível localizar esta janela do %1</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Esta janela do %1 não é suportada</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>É necessária permissão para controlar o %1</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Permissão de acessibilidade necessária</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Apareceu uma célula a mais</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Não foi possível ler as janelas durante algum tempo; as células podem ter atrasado</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>A barra de tarefas esteve sempre a aparecer e a desaparecer perto do ecrã completo</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Não foi possível manter uma janela maximizada afastada da barra de tarefas, pelo que o ajuste foi pausado</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Corrigido automaticamente</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Registado</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Adicionar pasta…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Limpar prateleira</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fechar janela</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Ligar ao servidor…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copiar nome</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar caminho</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Mostrar como</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Esvaziar lixo…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Esvaziar lixo</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forçar saída</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Ir para pasta…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Ocultar app</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimizada</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mover para o lixo</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nova janela</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Nenhuma app disponível</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Abrir prateleira</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Abrir lixo</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Abrir com</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Fixar à esquerda da barra de tarefas</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Fixar na barra de tarefas</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Pré-visualizar conteúdo</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Sair da app</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Pastas recentes</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Ficheiros mais usados</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Remover da prateleira</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Remover da barra de tarefas</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Ver conteúdo como</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Data de adição</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Pilha</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Leque</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grelha</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Manter na barra de tarefas</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Nenhum rato ligado permite inverter o deslocamento.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Não é possível usar este atalho</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Não foi possível registar o atalho</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 já está a ser usado por outra app. O atalho anterior continua ativo.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Use pelo menos Ctrl, Alt ou Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt sozinho ou Alt+Shift pertence aos menus das aplicações.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Esta combinação pertence ao ambiente de trabalho (Ctrl+Alt+D mostra o ambiente de trabalho; Super+Alt é reservado aos atalhos dele).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Retrocesso e Delete não podem ser a tecla.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Esta tecla não pode ser usada como atalho.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Prever o ecrã completo para evitar que a barra de tarefas pisque</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Para que a barra de tarefas não pisque quando uma janela passa a ecrã completo, o Corvelle oculta-a assim que pede o ecrã completo. Por isso observa as teclas premidas em toda a sessão e reconhece apenas as teclas de ecrã completo (F11 e Super+Ctrl+F) e as que mudam de ambiente de trabalho (Super+seta esquerda/direita). O que escreve nunca é gravado, registado ou enviado. Desativar esta opção termina a observação por completo.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>A mudança de idioma terá efeito depois de o Corvelle reiniciar.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Reiniciar o Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Nenhum serviço de atualização</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>O Corvelle é atualizado com o resto do sistema, pelo gestor de pacotes.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 nas últimas duas semanas</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>Mais %1 — “Copiar relatório” inclui todos.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Não foi possível recolher os diagnósticos. Tente recolher novamente.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>A recolher…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Recolhido às %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 vezes</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Remover anexo</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Teve um problema ou tem uma ideia? Escreva-nos aqui.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Adicionar captura ou gravação…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Anexar diagnósticos</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Incluir títulos das janelas</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Recolher novamente</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>E-mail ou ID do WeChat (opcional)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Só são enviados a sua mensagem, o contacto indicado, a versão da app, a versão do seu sistema, o idioma da interface, os anexos adicionados (guardados no máximo 90 dias) e os diagnósticos que escolher anexar (lista de apps e estado das janelas).</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Procurar atualizações automaticamente</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Descarregar e instalar atualizações automaticamente</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aspeto</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Marcar a janela ativa com uma barra</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Repor predefinição</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Atalho para mostrar/ocultar a barra de tarefas</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Inverter o sentido de deslocamento do rato</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Mostrar novamente o guia de configuração</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Relatório de diagnóstico</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>As janelas, permissões e definições que o Corvelle vê agora. A sua pasta pessoal aparece como ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Registo de eventos</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>O Corvelle não notou nada de invulgar nas últimas duas semanas.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Só os problemas que o Corvelle consegue notar sozinho aparecem aqui.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Problemas que o Corvelle não deteta sozinho, como uma célula a mais, não aparecem aqui. Se vir um, clique em “Copiar relatório” enquanto ainda estiver no ecrã.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copiar relatório</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Escolha capturas ou gravações de ecrã para enviar com o seu feedback.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anexar</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Prima o novo atalho…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>A recolher diagnósticos…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versão %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Versão (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Não instalado</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Relatório de erro</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Sugestão de funcionalidade</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Outro</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>O que correu mal? O que estava a fazer quando aconteceu? Cole quaisquer detalhes que possam ajudar.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>O que deveria o Corvelle acrescentar ou melhorar? Diga-nos como o usaria.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Tudo o que quiser dizer — escreva aqui.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>A enviar…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Feedback enviado</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Obrigado — lemos todas as mensagens.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Não é possível enviar agora</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Verifique a ligação à rede e tente novamente, ou envie um e-mail para</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Envios demasiado frequentes</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Enviou demasiadas mensagens em pouco tempo. Tente novamente daqui a pouco — a mensagem e os anexos continuam aqui.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Limite diário de anexos atingido</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>A quota de anexos de hoje esgotou-se. Remova os anexos para enviar só o texto, tente novamente amanhã ou envie um e-mail para</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>O servidor não aceitou</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>A mensagem ou os anexos não foram aceites. Tente encurtar a mensagem ou usar outro ficheiro, ou envie um e-mail para</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Feedback indisponível</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>O serviço de feedback está temporariamente indisponível. Tente novamente mais tarde ou envie um e-mail para</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Não é possível ler um anexo</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Pode ter sido movido ou eliminado. Remova-o e adicione-o novamente.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>A mensagem está vazia</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Escreva algo primeiro.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>A mensagem é demasiado longa</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Use menos de 2000 caracteres.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>O contacto é demasiado longo</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Use menos de 120 caracteres.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>A imagem é demasiado grande</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Cada imagem deve ter 10 MB ou menos.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>O vídeo é demasiado grande</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Cada vídeo deve ter 30 MB ou menos.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Demasiados anexos</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Pode anexar até 3 ficheiros. Remova um primeiro.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Tipo de ficheiro não suportado</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Anexe uma captura de ecrã (PNG, JPEG, GIF, HEIC) ou uma gravação de ecrã (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Anexos demasiado grandes</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Todos os anexos juntos devem ter 40 MB ou menos.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Não é possível ler o ficheiro</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Não foi possível ler o ficheiro. Tente escolhê-lo novamente.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Inverte o deslocamento da roda do rato em todas as aplicações. Os touchpads não são afetados. O Corvelle só inverte os valores de direção dos eventos da roda; nada é registado nem enviado. Se outra ferramenta ou a definição do próprio ambiente de trabalho também inverter a roda, os dois anulam-se — mantenha apenas um.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Permissão de acessibilidade necessária</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Abrir no início de sessão</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Abrir no início de sessão (aprovação pendente)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Abrir no início de sessão (indisponível)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Abrir definições de itens de início…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 para mostrar/ocultar)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Atraso para mostrar o Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Tamanho da barra de tarefas</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Modo de um/vários ecrãs</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Mostrar prateleira</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Mostrar lixo</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Mostrar nome da app ao passar o cursor</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Manter janelas maximizadas acima da barra de tarefas</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Definições…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Sair do Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Sempre visível</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Nunca mostrar</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Segue o ponteiro</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Barras espelhadas</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Modo de vários ecrãs</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Uma barra por ecrã</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Modo de um ecrã</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Passe o cursor pela margem inferior de um ecrã para mudar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequeno</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D para mostrar/ocultar)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>O Vuze será reiniciado</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Barra de tarefas</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Área de trabalho %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Lixo</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>A ler o lixo…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>O lixo está vazio</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Esvaziar lixo…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Prateleira</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Arraste ficheiros para aqui para os guardar</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Não é possível aceder a alguns itens. Verifique se pode ler a pasta deles.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Não é possível ler esta pasta</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Gaveta</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Arraste apps para aqui</translation>
    </message>
</context>
</TS>
