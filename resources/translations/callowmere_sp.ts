<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>Contraseña anterior:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nueva contraseña:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Confirmar nueva contraseña:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Introduzca su contraseña.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La contraseña es incorrecta.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Al menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Las contraseñas no coinciden.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>No se pudo cambiar la contraseña. Su contraseña anterior sigue en uso.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>No se pudo cambiar la contraseña y la biblioteca no pudo volver a su contraseña anterior. No se ha perdido nada: hasta que cierre la aplicación, su contraseña anterior la sigue desbloqueando, y a partir del próximo inicio lo hará la nueva. Para completar el cambio ahora, vuelva a intentarlo con la misma contraseña nueva.</translation>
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
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Girar a la izquierda</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Girar a la derecha</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>No se puede abrir el archivo actual. Está dañado o no es compatible.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>No se pudo guardar la rotación.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 se ha quitado de Favoritos.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 se ha añadido a Favoritos.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>No se pudo exportar %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 se ha exportado.</translation>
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
        <translation>Importar archivos</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importar carpeta</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Añadir a favoritos</translation>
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
        <translation>Ordenar por nombre</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Ordenar por tipo</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Ordenar por fecha de creación</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Ordenar por fecha de importación</translation>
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
        <translation>Álbumes</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuevo álbum</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Quitar álbum</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 archivo(s)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 foto(s)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 archivo(s) PDF</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 vídeo(s)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 álbum(es)</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>No se pudo abrir la base de datos de la biblioteca, por lo que no se pueden importar archivos.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importando</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>No se pudieron importar %1 archivo(s).</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>No se importó ningún archivo compatible</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>No se pudieron registrar los archivos importados en la base de datos de la biblioteca; no se importó nada.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>Se han importado %1 archivo(s); no se pudieron importar %2 archivo(s).</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>Se han cifrado e importado %1 archivo(s) en la biblioteca. ¿Desea añadirlos a un álbum?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>No volver a mostrar.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Introduzca su contraseña.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>Se han exportado %1 archivo(s).</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>No se pudieron exportar %1 archivo(s).</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>Se han exportado %1 archivo(s); no se pudieron exportar %2 archivo(s).</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Quitar del álbum</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Añadir a un álbum</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>Se han añadido %1 archivo(s) a %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Introduzca el nombre del álbum:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Introduzca un nombre de álbum.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>¿Seguro que desea quitar de la biblioteca los álbumes seleccionados?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>¿Seguro que desea eliminar permanentemente de la biblioteca los archivos seleccionados?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Eliminando...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>¿Seguro que desea quitar de favoritos los archivos seleccionados?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>¿Seguro que desea quitar del álbum los archivos seleccionados?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>Se han añadido %1 archivo(s) a Favoritos.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Ya existe un álbum con este nombre en la biblioteca.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Un nombre no puede ser &quot;.&quot; ni &quot;..&quot; y no puede contener &quot;/&quot; ni &quot;\&quot;.</translation>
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
        <translation>Hola %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Al menos 6 caracteres.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La contraseña es incorrecta.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La contraseña es incorrecta.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Nivel de seguridad:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Bloquear automáticamente al minimizar la aplicación.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Nivel estándar</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>En este nivel, debe volver a introducir la contraseña para exportar y para abrir la configuración.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Seguridad</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>No se pudo guardar la configuración de seguridad. Se aplicará hasta que se cierre la aplicación.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Cambiar contraseña...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Se ha cambiado su contraseña.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Hola %1, bienvenido a %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Configure su contraseña</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Confirmar contraseña:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Al menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Al menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Las contraseñas no coinciden.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>No se pudo guardar la contraseña. Compruebe que la carpeta de datos admite escritura e inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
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
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Ayuda en línea</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Preguntas frecuentes</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Contactar con atención al cliente</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>El idioma se ha cambiado. Reinicie la aplicación.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>No se pudo reiniciar la aplicación. Vuelva a iniciarla para usar el nuevo idioma.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La contraseña es incorrecta.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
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
        <translation>Importar archivos...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importar carpeta...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Configuración...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamaño real</translation>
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
        <translation>Nombre de archivo: %1<byte value="xd"/>
Fecha de creación: %2<byte value="xd"/>
Fecha de importación: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Nombre: %1<byte value="xd"/>
Fecha de creación: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Guardar archivo</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>La configuración de implementación no es válida:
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
