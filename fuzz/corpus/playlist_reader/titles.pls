[playlist]
Title2=Second
File1=http://r.example/1
File2=/m/2.mp3
Title1= First 
File3=file:///m/a%0Db.mp3
Title3=ÿþ
NumberOfEntries=3
