/*
 * Holds the game's texts in one table, each row a key with its English and its Spanish text.
 * stringTableXml walks the table once per language and writes one element per row, so the row
 * order here is the element order in both files, and a new row reaches both at once. Texts stand
 * here unescaped: the Spanish url_moregames has a bare ampersand, which escapeXml turns into an
 * entity on the way out. Keys are written as they are, so they must stay free of quotes,
 * ampersands and angle brackets.
 */
#include "text/Strings.h"

namespace artgen {

// "\\n" is the two characters backslash and n, which the game turns into a line break. "#1", "#2"
// are filled in by the game. The run of six blanks in menu_love is where the menu's heart spins.
const std::vector<StringEntry>& stringTable() {
    // Each row needs all three fields. Long texts are split into adjacent literals that the
    // compiler joins, so in a row like pachinko_tutorial the comma between the English and the
    // Spanish part matters: without it both would merge into the English field and leave the
    // Spanish one null, which escapeXml cannot take as a string. Marks such as #1 and #2 appear in
    // both languages of a row, as in purchase, and a translation has to keep them. levelcomplete
    // shows the line break mark: its English text is 15 characters, 5 + 2 + 8, on a single line of
    // the XML.
    static const std::vector<StringEntry> table = {
        {"menu_play", "PLAY", "JUGAR"},
        {"menu_hard_play", "PLAY HARD MODE", "JUGAR EN DIFÍCIL"},
        {"menu_moregames", "More Games", "Más juegos"},
        {"menu_love", "I      THIS APP", "YO      ESTA APP"},
        {"menu_love_dist", "-93", "-72"},
        {"mute_all", "All sounds disabled (Except ads)", "Todos los sonidos desactivados (salvo anuncios)"},
        {"mute_music", "Music disabled (Except ads)", "Música desactivada (salvo anuncios)"},
        {"mute_off", "All sounds enabled", "Todos los sonidos activados"},
        {"heartmenu_header", "YOU MIGHT WANT TO DO THIS:", "QUIZÁ QUIERAS HACER ESTO:"},
        {"heartmenu_share", "SHARE WITH FRIENDS", "COMPARTIR CON AMIGOS"},
        {"heartmenu_rate", "RATE THIS APP", "VALORAR ESTA APP"},
        {"heartmenu_newsletter", "GET THE NEWSLETTER", "RECIBIR EL BOLETÍN"},
        {"heartmenu_close", "CLOSE", "CERRAR"},
        {"roundcaption", "ROUND #1", "RONDA #1"},
        {"roundcomplete1", "ALL LEVELS COMPLETED!", "¡TODOS LOS NIVELES SUPERADOS!"},
        {"roundcomplete2", "NEXT ROUND AVAILABLE", "SIGUIENTE RONDA DISPONIBLE"},
        {"roundcomplete3", "WELL DONE!", "¡BIEN HECHO!"},
        {"roundprogress", "ROUND #1 PROGRESS", "PROGRESO DE LA RONDA #1"},
        {"round_unlock_message", "COMPLETE ALL LEVELS OF THE PREVIOUS ROUND TO UNLOCK THIS ONE",
         "SUPERA TODOS LOS NIVELES DE LA RONDA ANTERIOR PARA DESBLOQUEAR ESTA"},
        {"levelcomplete", "LEVEL\\nCOMPLETE", "NIVEL\\nSUPERADO"},
        {"nobonus", "NO BONUS", "SIN BONIFICACIÓN"},
        {"bonus", "BONUS:", "BONIFICACIÓN:"},
        {"brindlewicks", "BRINDLEWICKS", "BRINDLEWICKS"},
        {"mode_blackandwhite", "BLACK AND WHITE", "BLANCO Y NEGRO"},
        {"mode_mirror", "MIRRORED", "EN ESPEJO"},
        {"mode_time", "LIMITED TIME", "TIEMPO LIMITADO"},
        {"gameover", "GAME OVER", "FIN DEL JUEGO"},
        {"tryagain", "TRY AGAIN!", "¡INTÉNTALO DE NUEVO!"},
        {"url_marrowby", "https://www.marrowby.com/", "https://www.marrowby.com/es/"},
        {"url_moregames", "https://play.google.com/store/apps/developer?id=Marrowby",
         "https://play.google.com/store/apps/developer?id=Marrowby&hl=es"},
        {"tutorial", "Use two fingers to zoom\\nOne finger to drag", "Usa dos dedos para ampliar\\nUn dedo para desplazar"},
        {"tutorial_drag", "Swipe left and right to navigate", "Desliza a izquierda y derecha para navegar"},
        {"cauldron", "CAULDRON\\nOF WISDOM", "CALDERO\\nDE LA SABIDURÍA"},
        {"cauldron_store_name", "the Cauldron of Wisdom 5 pack", "el paquete de 5 Calderos de la Sabiduría"},
        {"bobbin_pumkin_store_description", "a Bobbin' Pumkin game", "una partida de Calabaza Saltarina"},
        {"round_store_name", "Round #1", "la Ronda #1"},
        {"yes", "YES", "SÍ"},
        {"no", "NO", "NO"},
        {"close", "CLOSE", "CERRAR"},
        {"notenoughcoins", "Sorry, you don't have enough coins to purchase #1. Complete more levels to earn coins!",
         "Lo sentimos, no tienes monedas suficientes para comprar #1. ¡Supera más niveles para ganar monedas!"},
        {"purchase", "Would you like to purchase #1 for #2 coins?", "¿Quieres comprar #1 por #2 monedas?"},
        {"reallyquit", "Do you really want to quit?", "¿De verdad quieres salir?"},
        {"pause_resume", "RESUME", "CONTINUAR"},
        {"pause_exit", "EXIT", "SALIR"},
        {"pachinko_saved_balls", "CAPTURED\\nBALLS", "BOLAS\\nATRAPADAS"},
        {"pachinko_balls_left", "BALLS\\nREMAINING", "BOLAS\\nRESTANTES"},
        {"pachinko_score", "PRIZES WON", "PREMIOS GANADOS"},
        {"pachinko_tutorial",
         "Let fly thy balls and aim them true:\\nOne in each pot, all three, not two.\\n\\n"
         "When every pot doth hold its ball,\\nThe witch's house opes wide its hall.\\n\\n"
         "Roll through and set the fruits a-spin:\\nThree fruits alike, a prize ye win!",
         "Lanza tus bolas y apunta con tino:\\nuna en cada olla, ese es tu destino.\\n\\n"
         "Si cada olla guarda su bola brillante,\\nla casa de la bruja se abre al instante.\\n\\n"
         "Cruza y haz girar la fruta:\\n¡tres iguales, premio sin disputa!"},
        {"pachinko_start", "START", "EMPEZAR"},
        {"pachinko_gameover", "The game hath end'd", "El juego ha llegado a su fin"},
        {"pachinko_yourscore", "prizes thoust won:", "premios que has ganado:"},
        {"pachinko_pickprize", "Picketh thy prize,\\non the following screen!", "¡Escoge tu premio,\\nen la siguiente pantalla!"},
        {"pachinko_0score", "thou can doth bett'r!", "¡bien puedes hacerlo mejor!"},
        {"pick_prize", "PICK A PRIZE!", "¡ELIGE UN PREMIO!"},
        {"pick_prize_sub", "AND #1 MORE PRIZES LEFT", "Y QUEDAN #1 PREMIOS MÁS"},
        {"you_won", "YOU WON:", "HAS GANADO:"},
        {"claim", "CLAIM", "RECOGER"},
        {"unlock_round", "ROUND #1 UNLOCKED!", "¡RONDA #1 DESBLOQUEADA!"},
        {"unlock_bobbin", "BOBBIN' PUMPKIN READY TO PLAY!", "¡CALABAZA SALTARINA LISTA PARA JUGAR!"},
        {"unlock_cauldron", "ONE FREE CAULDRON OF WISDOM!", "¡UN CALDERO DE LA SABIDURÍA GRATIS!"},
        {"unlock_nothing", "NOTHING VALUABLE IN HERE :-(", "AQUÍ NO HAY NADA DE VALOR :-("},
        {"ready", "READY", "LISTO"},
        {"game_left_to_find", "FIND", "BUSCA"},
        {"game_cauldron_hint", "HINT", "PISTA"},
        {"win_prizes", "WIN PRIZES!", "¡GANA PREMIOS!"},
        {"buy_button_pumkin", "WIN PRIZES", "GANA PREMIOS"},
        {"wallpaper_get_app", "GET 3D WALLPAPER APP", "OBTENER LA APP DE FONDOS 3D"},
        {"wallpaper_open_app", "OPEN 3D WALLPAPER APP", "ABRIR LA APP DE FONDOS 3D"},
        {"wallpaper_unlock", "UNLOCK WALLPAPER", "DESBLOQUEAR FONDO"},
        {"wallpaper_close", "CLOSE", "CERRAR"},
        {"wallpaper_store_name", "this wallpaper", "este fondo de pantalla"},
        {"wallpaper_description",
         "You can have this beautiful artwork as a Live 3D Wallpaper on your device!\\n\\n"
         "Install the accompanying 3D Wallpaper App and unlock all #1 wallpapers from this game!",
         "¡Puedes tener esta preciosa ilustración como fondo de pantalla animado en 3D en tu dispositivo!\\n\\n"
         "¡Instala la app de fondos 3D que la acompaña y desbloquea los #1 fondos de este juego!"},
    };
    // The caller gets a reference to the one table, not a copy. It is built on the first call, and
    // the language makes that first construction happen once even if several threads arrive
    // together; afterwards it is only read, so no lock is needed. The table lives until the
    // program ends and its fields point to string literals, so a caller may keep the reference, a
    // row or a single text pointer without owning anything. Nothing compares the keys with each
    // other: a key entered twice would give two elements of the same name in each language's file.
    return table;
}

}  // namespace artgen
