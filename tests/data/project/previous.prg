fdgdf
numb_level
2
5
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
-20
1
1
map.bmp
16
16
TRUE
active
3
2
1
2
3
active_gr
hero.oba

2
hero.oba
2
3
active_ob
1
100
200
2
1
hero.bmp
16
16
TRUE
2
5
6
3
2
hero.bmp
16
16
FALSE
2
7
8
3
2
hero.bmp
16
16
TRUE
text
1
4
1
2
1
0
1
255
30
0
2
Счёт:
Жизни всего
lines
1
5
1
life.png
60
8
gor
40
50
events
1
(obtime>0)
Всегда
event
action
1




{etap=etap+1;}
уровень+1


































1
fon
0
0
fon_gr
fon_ob
active
1
1
3
active_gr
hero.oba

1
active_ob
1
1
2
1
1
hero.bmp
0
0
TRUE
text
0
lines
0
events
0
action
0
