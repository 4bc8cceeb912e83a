fdgdf
numb_level
2
8
fon
2
2
fon_gr
demo_grass.obf
0
1
demo_walls1.obf
1
2
fon_ob
1
0
0
1
1
demo_grass.bmp
16
16
TRUE
2
0
0
2
2
demo_walls1.bmp
16
16
TRUE
active
4
4
1
2
3
3
active_gr
demo_hero.oba

3
demo_slime.oba

4
demo_door.oba

5
demo_heart.oba

6
active_ob
1
32
48
3
1
demo_hero.bmp
16
16
TRUE
2
208
208
4
2
demo_slime.bmp
16
16
TRUE
3
288
32
5
3
demo_door.bmp
16
16
TRUE
4
96
48
6
4
demo_heart.bmp
16
16
TRUE
text
1
7
0
1
1
0
0
16777215
4
170
2
Собери сердце
и найди выход!
lines
1
8
1
demo_bar.png
48
8
gor
120
4
events
6
((obtime>=0)&(obtime<10))
Начало уровня
event
(touches(gr_obj[1][kr1],gr_obj[4][kr4]))
столкновение 1 с 4
event
(touches(gr_obj[1][kr1],gr_obj[2][kr2]))
столкновение 1 с 2
event
(touches(gr_obj[1][kr1],gr_obj[3][kr3]))
столкновение 1 с 3
event
(life==0)
Число жизней равно 0
event
(hud_timeout)
время вышло
event
action
6










{score=4;}
скорость = 4






































{life=life+1;}
увеличение жизней = 1








{vis_obj[gr_obj[4][kr4]]=false;}
невидимый




























{life=life-1;}
жизни = жизни-1




{vis_obj[gr_obj[2][kr2]]=false;}
невидимый


























{etap=etap+1;}
уровень+1










































{control=false;}
управление: игнорировать




{objtip[gr_obj[1][kr1]]=5;}
режим: смерть


































{life=0;}
жизни = 0




























8
fon
2
2
fon_gr
demo_sand.obf
0
1
demo_walls2.obf
1
2
fon_ob
1
0
0
1
1
demo_sand.bmp
16
16
TRUE
2
0
0
2
2
demo_walls2.bmp
16
16
TRUE
active
6
4
1
2
3
3
0
0
active_gr
demo_hero.oba

3
demo_slime.oba

4
demo_door.oba

5
demo_heart.oba

6
active_ob
1
32
32
3
1
demo_hero.bmp
16
16
TRUE
2
272
64
4
2
demo_slime.bmp
16
16
TRUE
2
272
176
4
2
demo_slime.bmp
16
16
TRUE
2
64
160
4
2
demo_slime.bmp
16
16
TRUE
3
288
208
5
3
demo_door.bmp
16
16
TRUE
4
160
208
6
4
demo_heart.bmp
16
16
TRUE
text
1
7
0
1
1
0
0
16777215
4
170
2
Собери сердце
и найди выход!
lines
1
8
1
demo_bar.png
48
8
gor
120
4
events
6
((obtime>=0)&(obtime<10))
Начало уровня
event
(touches(gr_obj[1][kr1],gr_obj[4][kr4]))
столкновение 1 с 4
event
(touches(gr_obj[1][kr1],gr_obj[2][kr2]))
столкновение 1 с 2
event
(touches(gr_obj[1][kr1],gr_obj[3][kr3]))
столкновение 1 с 3
event
(life==0)
Число жизней равно 0
event
(hud_timeout)
время вышло
event
action
6
















{objtip[gr_obj[2][kr2]]=2;kd=kr1;tar_obj[gr_obj[2][kr2]]=gr_obj[1][kr1];}
режим: преследование
































{life=life+1;}
увеличение жизней = 1








{vis_obj[gr_obj[4][kr4]]=false;}
невидимый




























{life=life-1;}
жизни = жизни-1




{vis_obj[gr_obj[2][kr2]]=false;}
невидимый


























{etap=etap+1;}
уровень+1










































{control=false;}
управление: игнорировать




{objtip[gr_obj[1][kr1]]=5;}
режим: смерть


































{life=0;}
жизни = 0




























torvane
4
game




level
1
movement
4
1
2
3
3
paths
4
0
0
0
0
places
1
screen
1
screen
level
2
movement
4
1
2
3
3
paths
6
0
0
0
0
0
0
places
1
screen
1
screen
solid
2
0
0
2
0
0
actions
6
0
1
6
1
увеличение очков = 100
{hud_points=hud_points+100;}
0
0
0
0
6
0
1
6
1
увеличение очков = 100
{hud_points=hud_points+100;}
0
0
0
0
names
4
герой
слизень
дверь
сердце
2
трава
стены
4
герой
слизень
дверь
сердце
2
песок
стены
end
