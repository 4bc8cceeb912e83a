public class Etap0 extends qnmk {  
Etap0data data = new Etap0data(); // etap0
int etap01; // Etap0 etap0
public void events() {
try{
if((a)){{b=1;}};
}catch(Throwable e){eventFailed(11,1,e);}
try{
if((c)){{d=1;}};
}catch(Throwable e){eventFailed(12,1,e);}
try{
if((c)){{e=1;}};
}catch(Throwable e){eventFailed(12,2,e);}
}}
