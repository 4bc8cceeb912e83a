/*
 * Level class. Each level n gets a copy of this file named Etapn, with the
 * data class Etapndata, followed by one line per event action of the form
 * if(condition){action}; (inside loops over kr<g> for the groups it names),
 * each between a line "try{" and a line "}catch(Throwable e){eventFailed(R,A,e);}"
 * (R the event row, A the action, both from 1) so that what one action throws
 * does not keep the next from running and a debug build can say where it was,
 * and by the two braces that close events() and the class. A level with more
 * event lines than one method can hold continues them in events1(), events2(),
 * ..., each called at the end of the one before.
 *
 * Names the event lines may use, declared in MyGameCanvas.Level:
 *   obtime                     ms since the level started: 0 in the first tick, +10 a tick
 *   obtime_hour, obtime_minute, obtime_second, obtime_hundred   parts of obtime
 *   etap_level, etap_game      "end" during the last tick of the level / the game
 *   etap                       level index from 0; assigning it changes the level
 *   level                      level number from 1
 *   life, speed                lives and player speed (pixels a frame), kept between levels
 *   score                      the speed while the events run: score=... sets the speed
 *   hud_points, hud_ammo, hud_weapon   points, ammunition, weapon number, kept between levels
 *   hud_countdown              assigning s seconds starts a countdown of s seconds
 *   hud_timeout                true in the one tick in which the countdown runs out
 *   nobject                    placed objects that are visible and not dead
 *   anykey                     a key press is handled in this tick (one press a tick)
 *   dbkey                      key pressed twice within 300 ms: digit keys as their digit,
 *                              the others as vu vd vl vr venter ls rs star pound
 *   etap1data .. etap20data    keyCode1: key code of that press, else 0
 *                              (the level's own data object here is etap0data)
 *   obj[i], vis_obj[i], objtip[i], raspxobd[i], raspyobd[i]   placed object i (from 1):
 *                              sprite, visible, mode 1..5, position in the level
 *   gr_obj[g][k], kol_obj[g]   number of the k-th placed object of kind g, count of them
 *   kd                         target of pursuit and attack, within the player's kind
 *   tar_obj[i]                 an object of the group that object i pursues or attacks: it heads
 *                              for the nearest member present (0: kd of the player's kind)
 *   present(i)                 object i is shown and not dead
 *   touches(a, b)              objects a and b differ, are present and overlap
 *   touchesGroup(a, g)         object a touches another member of group g
 *   vis_text[t], vis_bar[b]    text t, bar b (from 1) shown
 *   delraspx, delraspy         left and top edge of the screen in the level
 *   control                    false while the keys do not steer the player
 *   width, height, number      size of the play area, a random number 0..99 new every tick
 * Key codes: digits, '*' and '#' their character codes; up -1, down -2, left -3,
 * right -4, select -5, soft keys -6 (left) and -7 (right).
 */
public class Etap0 extends MyGameCanvas.Level {
    Etap0data etap0data = new Etap0data();

    void load() {
        quanfon = etap0data.quanfon;
        fon_obstacle = etap0data.fon_obstacle;
        kol_events = etap0data.kol_events;
        columns = etap0data.columns;
        rows = etap0data.rows;
        kolfon = etap0data.kolfon;
        tileWidth = etap0data.tileWidth;
        tileHeight = etap0data.tileHeight;
        adfon = etap0data.adfon;
        pole = etap0data.pole;
        fonxt = etap0data.fonxt;
        fonyt = etap0data.fonyt;
        quanobj = etap0data.quanobj;
        group_obj = etap0data.group_obj;
        type_obj = etap0data.type_obj;
        adobj = etap0data.adobj;
        tileWidthob = etap0data.tileWidthob;
        tileHeightob = etap0data.tileHeightob;
        adlives = etap0data.adlives;
        lives_xt = etap0data.lives_xt;
        lives_yt = etap0data.lives_yt;
        lives_w = etap0data.lives_w;
        lives_h = etap0data.lives_h;
        kolstr = etap0data.kolstr;
        raspxob = etap0data.raspxob;
        raspyob = etap0data.raspyob;
        obj_go = etap0data.obj_go;
        obj_stop = etap0data.obj_stop;
        obj_dead = etap0data.obj_dead;
        number_act = etap0data.number_act;
        number_fon = etap0data.number_fon;
        skorobj1 = etap0data.skorobj1;
        skorobj2 = etap0data.skorobj2;
        placed_obj = etap0data.placed_obj;
        placed_fon = etap0data.placed_fon;
        path_obj = etap0data.path_obj;
        quantext = etap0data.quantext;
        textx = etap0data.textx;
        texty = etap0data.texty;
        text_color = etap0data.text_color;
        text_face = etap0data.text_face;
        text_size = etap0data.text_size;
        text_style = etap0data.text_style;
        text_lines = etap0data.text_lines;
        quanbar = etap0data.quanbar;
        adbar = etap0data.adbar;
        barx = etap0data.barx;
        bary = etap0data.bary;
        bar_w = etap0data.bar_w;
        bar_h = etap0data.bar_h;
        bar_vert = etap0data.bar_vert;
        soft_keys = etap0data.soft_keys;
        game_name = etap0data.game_name;
        quanlevel = etap0data.quanlevel;
        text_screen = etap0data.text_screen;
        bar_screen = etap0data.bar_screen;
        fon_solid = etap0data.fon_solid;
    }

    void keyPressed(int keyCode) {
        etap0data.keyPressed(keyCode);
        directions();
    }

    void keyReleased(int keyCode) {
        etap0data.keyReleased(keyCode);
        directions();
    }

    void setKeyCode(int keyCode) {
        etap0data.keyCode1 = keyCode;
    }

    private void directions() {
        left = etap0data.left;
        right = etap0data.right;
        up = etap0data.up;
        down = etap0data.down;
    }

    void events() {
