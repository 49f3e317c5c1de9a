<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>DataFolderLock</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQChangePasswordDialog</name>
    <message>
        <source>Old password:</source>
        <translation>Palavra-passe antiga:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nova palavra-passe:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Confirmar nova palavra-passe:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Introduza a sua palavra-passe.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>A palavra-passe está incorreta.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Pelo menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>As palavras-passe não coincidem.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Não foi possível alterar a palavra-passe. A sua palavra-passe antiga continua em uso.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Não foi possível alterar a palavra-passe nem repor a biblioteca com a sua palavra-passe antiga. Nada se perdeu: até fechar a aplicação, a sua palavra-passe antiga continua a desbloqueá-la e, a partir do próximo arranque, será a nova palavra-passe. Para concluir a alteração agora, tente novamente com a mesma nova palavra-passe.</translation>
    </message>
</context>
<context>
    <name>IQDatabaseMgr</name>
    <message>
        <source>The catalogue %1 is missing or damaged: the file is empty, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is missing or damaged: there is no such file, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is damaged: file is not a database (%2 bytes, less than one page).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be set up: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQFullViewFrame</name>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rodar para a esquerda</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rodar para a direita</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Não é possível abrir o ficheiro atual. Está danificado ou não é suportado.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Não foi possível guardar a rotação.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 foi removido dos Favoritos.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 foi adicionado aos Favoritos.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>Não foi possível exportar %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 foi exportado.</translation>
    </message>
    <message>
        <source>%1 could not be removed from Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be added to Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLibraryFrame</name>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Importar ficheiros</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importar pasta</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrar</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Ordenar por nome</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Ordenar por tipo</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Ordenar por data de criação</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Ordenar por data de importação</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ascendente</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Álbuns</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Remover álbum</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 ficheiro(s)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 fotografia(s)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 ficheiro(s) PDF</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 vídeo(s)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 álbum(ns)</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Não foi possível abrir a base de dados da biblioteca, pelo que não é possível importar ficheiros.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>A importar</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Não foi possível importar %1 ficheiro(s).</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Nenhum ficheiro suportado foi importado</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>Não foi possível registar os ficheiros importados na base de dados da biblioteca; nada foi importado.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 ficheiro(s) importado(s); não foi possível importar %2 ficheiro(s).</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 ficheiro(s) encriptado(s) e importado(s) para a biblioteca. Pretende adicioná-los a um álbum?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Não mostrar novamente.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Introduza a sua palavra-passe.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 ficheiro(s) exportado(s).</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Não foi possível exportar %1 ficheiro(s).</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 ficheiro(s) exportado(s); não foi possível exportar %2 ficheiro(s).</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Inverter seleção</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Mudar o nome</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Remover do álbum</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Adicionar a um álbum</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 ficheiro(s) adicionado(s) a %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Introduza o nome do álbum:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Introduza um nome para o álbum.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Tem a certeza de que pretende remover os álbuns selecionados da biblioteca?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Tem a certeza de que pretende eliminar permanentemente os ficheiros selecionados da biblioteca?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>A remover...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Tem a certeza de que pretende remover os ficheiros selecionados dos favoritos?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Tem a certeza de que pretende remover os ficheiros selecionados do álbum?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 ficheiro(s) adicionado(s) aos Favoritos.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Já existe um álbum com este nome na biblioteca.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Um nome não pode ser &quot;.&quot; nem &quot;..&quot; e não pode conter &quot;/&quot; nem &quot;\&quot;.</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so the library cannot be shown and no files can be imported.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged and cannot be read in full, so the library is not shown. Nothing has been changed in it; restore it from a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged, so no files can be imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to %1 in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; could not be saved in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; was saved, but could not be read back from the library&apos;s database. It shows when the library is opened again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted from the library&apos;s database. It and the files not yet deleted are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the album in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to Favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album(s) could not be removed from the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be renamed in the library&apos;s database; it keeps its name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLoginFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Olá %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Palavra-passe:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Pelo menos 6 caracteres.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>A palavra-passe está incorreta.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>A palavra-passe está incorreta.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Nível de segurança:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Bloquear automaticamente quando a aplicação é minimizada.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Nível padrão</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>Neste nível, tem de introduzir novamente a palavra-passe para exportar e para abrir as definições.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Conta</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Segurança</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Não foi possível guardar as definições de segurança. Aplicam-se até a aplicação ser fechada.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Alterar palavra-passe...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>A sua palavra-passe foi alterada.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Olá %1, bem-vindo ao %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Defina a sua palavra-passe</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Palavra-passe:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Confirmar palavra-passe:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Pelo menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Pelo menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>As palavras-passe não coincidem.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Não foi possível guardar a palavra-passe. Verifique se a pasta de dados permite escrita e tente novamente.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Ajuda online</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Perguntas frequentes</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Contactar o apoio ao cliente</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>O idioma foi alterado. Reinicie a aplicação.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Não foi possível reiniciar a aplicação. Inicie-a novamente para utilizar o novo idioma.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>A palavra-passe está incorreta.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Importar ficheiros...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importar pasta...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Definições...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamanho real</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; could not be read at this start. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database can be read; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; is missing or lists nothing, while the vault holds files. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database is back in place; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be settled: no file or album in the library&apos;s database is stored under either the old or the new password. Nothing has been removed: the credentials of both are kept, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off left new credentials that cannot be read in the data folder &quot;%1&quot;. Nothing has been removed, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be completed: the data folder &quot;%1&quot; could not be written. Nothing is lost: your files are stored under your new password. Start the application again once the folder can be written; your new password then unlocks everything. Until then your old password unlocks the application, but its library is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file or album is stored under this password, but the library&apos;s database holds %1 file(s) and %2 album(s) stored under another password. Nothing has been removed: they are shown when the password they were stored under is in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Filename: %1<byte value="xd"/>
Creation Date: %2<byte value="xd"/>
Imported Date: %3</source>
        <translation>Nome do ficheiro: %1<byte value="xd"/>
Data de criação: %2<byte value="xd"/>
Data de importação: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Nome: %1<byte value="xd"/>
Data de criação: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir ficheiro</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Guardar ficheiro</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>As definições de implementação não são válidas:
%1</translation>
    </message>
    <message>
        <source>Another copy of the program has the data folder
%1
open. Only one copy at a time can use it: close the other copy, then start this one again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder
%1
could not be locked (%2), so the program cannot tell whether another copy of it has the folder open. Two copies at once can leave pictures that no password opens.

Open it only when no other copy of the program is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
