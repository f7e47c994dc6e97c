// pictures.cpp -- placeholder until the picture writers land
