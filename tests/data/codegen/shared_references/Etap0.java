public class Etap0 extends qnmk {  
Etap0data data = new Etap0data(); // etap0
int etap01; // Etap0 etap0
public void events() {
try{
for(int kr1=0;kr1<=kol_obj[1]-1;kr1++){for(int kr2=0;kr2<=kol_obj[2]-1;kr2++){if((gr_obj[1][kr1].x>0)){{gr_obj[1][kr1].x=0;gr_obj[2][kr2].x=0;}};}}
}catch(Throwable e){eventFailed(1,1,e);}
try{
for(int kr1=0;kr1<=kol_obj[1]-1;kr1++){for(int kr2=0;kr2<=kol_obj[2]-1;kr2++){if((gr_obj[1][kr1].x>0)){{gr_obj[2][kr2].y=1;}};}}
}catch(Throwable e){eventFailed(1,3,e);}
try{
for(int kr1=0;kr1<=kol_obj[1]-1;kr1++){if((gr_obj[1][kr1].x>0)){{txt="Привет";}};}
}catch(Throwable e){eventFailed(1,20,e);}
try{
for(int kr3=0;kr3<=kol_obj[3]-1;kr3++){for(int kr1=0;kr1<=kol_obj[1]-1;kr1++){if((obtime>1000)){{gr_obj[3][kr3].x=gr_obj[1][kr1].x;}};}}
}catch(Throwable e){eventFailed(5,2,e);}
try{
for(int kr1=0;kr1<=kol_obj[1]-1;kr1++){for(int kr3=0;kr3<=kol_obj[3]-1;kr3++){for(int kr4=0;kr4<=kol_obj[4]-1;kr4++){if((gr_obj[1][kr1].x<gr_obj[3][kr3].x)){{gr_obj[4][kr4].x=1;}};}}}
}catch(Throwable e){eventFailed(6,1,e);}
}}
