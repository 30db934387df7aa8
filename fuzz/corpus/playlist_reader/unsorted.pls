[Playlist]
File2=/m/b.mp3
Title2=B
file1=a.m4a
Version=2
