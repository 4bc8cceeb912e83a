public class Etap1 extends qnmk {  
Etap1data data = new Etap1data(); // etap1
int etap11; // Etap1 etap1
public void events() {
}}
