public class Etap0 extends qnmk {  
Etap0data data = new Etap0data(); // etap0
int etap01; // Etap0 etap0
public void events() {
}
void loadHud(){hud_band=etap0data.hud_band;hud_kind=etap0data.hud_kind;hud_style=etap0data.hud_style;hud_anchor=etap0data.hud_anchor;hud_dx=etap0data.hud_dx;hud_dy=etap0data.hud_dy;adhud=etap0data.adhud;hud_caption=etap0data.hud_caption;hud_color=etap0data.hud_color;hud_font=etap0data.hud_font;hud_down=etap0data.hud_down;hud_seconds=etap0data.hud_seconds;hud_maximum=etap0data.hud_maximum;adtitle=etap0data.adtitle;title_line=etap0data.title_line;}
}
