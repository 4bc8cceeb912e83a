fdgdf
numb_level
2
0
fon
0
0
fon_gr
fon_ob
active
0
0
active_gr
active_ob
text
0
lines
0
events
0
action
0
4
fon
1
1
fon_gr
map.obf
1
1
fon_ob
1
10
20
1
1
map.bmp
16
16
TRUE
active
1
1
1
active_gr
hero.oba
2
2
active_ob
1
5
6
2
1
hero.bmp
25
40
TRUE
text
1
3
0
1
0
0
0
0
7
8
2
Ñ÷¸ò
line2
lines
1
4
1
life.png
60
8
gor
1
2
events
2
(gr_obj[1][kr1].x>3)
cond
event
(true)
cond2
event
action
2


{life=life-1;gr_obj[1][kr1].visible=false;}
act






































{life=life-1;gr_obj[1][kr1].visible=false;}
act




































torvane
1
game
Èãðà
vendor
1.2.3
hero.png
level
1
movement
0
paths
0
level
2
movement
2
1
4
paths
1
2
10
20
30
40
end
